#include "intake/open_plan.h"

#include <utility>

#include "formats/oxs_pattern.h"
#include "threads/thread_range.h"

namespace kanvik {
namespace {

// A chart keeps its colours at another size: each stitch takes the colour that covers most of it.
Picture ResizedAsChart(const Picture& picture, StitchSize size) {
  if (picture.Empty() || (size.width == picture.width && size.height == picture.height)) return picture;
  return ResizeKeepingColours(picture, size);
}

// The size a chart kept as it is gets: its own, unless a side is asked for.
StitchSize ChartSize(int width, int height, const IntakeSettings& settings) {
  if (settings.width == 0 && settings.height == 0) return {width, height};
  return FitStitchSize(width, height, settings.width, settings.height);
}

}  // namespace

OpenPlan OpenPlan::Read(const std::string& fileName, bool photoLimits, ReadFor use) {
  const Input& input = InputNamedBy(fileName);
  if (input.kind == InputKind::Oxs) {
    OxsPicture oxs = PictureOfOxs(LoadOxsFile(fileName), DmcRange());
    OpenPlan plan(input, {oxs.title.empty() ? PatternTitle(fileName) : oxs.title, oxs.author, oxs.copyright});
    plan.dropped_ = std::move(oxs.dropped);
    plan.oxs_ = std::move(oxs);
    return plan;
  }
  OpenPlan plan(input, {PatternTitle(fileName), std::nullopt, std::nullopt});
  plan.picture_ = use == ReadFor::OnePattern ? IntakePicture::Open(fileName, photoLimits)
                                             : IntakePicture::Read(fileName, photoLimits);
  return plan;
}

OpenWay OpenPlan::Way(const IntakeSettings& settings, PhotoAsking asking) {
  if (oxs_) return settings.colours != 0 ? OpenWay::Reduce : OpenWay::Oxs;
  // An empty picture (an icon or a metafile) has nothing to reduce.
  if (picture_->Empty()) return OpenWay::AsItIs;
  if (settings.colours != 0) return OpenWay::Reduce;
  if (input_->kind != InputKind::Photo) return OpenWay::AsItIs;
  if (asking == PhotoAsking::InDialog) return OpenWay::Reduce;
  return picture_->IsChart() ? OpenWay::AsItIs : OpenWay::Reduce;
}

Intake OpenPlan::Take(OpenWay way, const IntakeSettings& settings) {
  if (way == OpenWay::Reduce) return TakeReduced(settings);
  return oxs_ ? TakeOxs(settings) : TakeAsItIs(settings);
}

IntakeSettings OpenPlan::ForReduction(IntakeSettings settings) const {
  if (!oxs_) return settings;
  settings.cloth = oxs_->clothCells && settings.cloth ? std::optional<Colour>(oxs_->cloth) : std::nullopt;
  settings.keepMargins = true;
  return settings;
}

IntakePicture OpenPlan::PictureToReduce() {
  IntakePicture picture = std::move(Reducible());
  picture_.reset();
  return picture;
}

void OpenPlan::KeepFileCloth(Pattern& pattern, const std::optional<Colour>& cloth) const {
  if (oxs_ && (!cloth || *cloth == oxs_->cloth)) pattern.clothColour = oxs_->cloth;
}

IntakePicture& OpenPlan::Reducible() {
  if (!picture_) picture_.emplace(oxs_->picture);
  return *picture_;
}

void OpenPlan::GiveDetails(Pattern& pattern) const {
  pattern.title = details_.title;
  if (details_.author) pattern.author = *details_.author;
  if (details_.copyright) pattern.copyright = *details_.copyright;
}

// A chart or a BMP as it is: at its own size, or resized keeping its colours.
Intake OpenPlan::TakeAsItIs(const IntakeSettings& settings) {
  IntakePicture& read = *picture_;
  Intake intake;
  intake.pictureSize = intake.partSize = {read.Width(), read.Height()};
  intake.size = ChartSize(read.Width(), read.Height(), settings);
  intake.resized = !read.Empty() && (intake.size.width != read.Width() || intake.size.height != read.Height());
  // Always the picture at full size: a JPEG decoded scaled would have colours of its own.
  Picture sized = ResizedAsChart(*read.For({read.Width(), read.Height()}), intake.size);
  if (input_->kind == InputKind::Photo) {
    intake.pattern = PatternOfChart(sized, settings);
    intake.symbols = Engine::SymbolSource::FromPattern;
  } else {
    // A BMP opened as it is keeps the symbols the engine shows, swaps included.
    intake.pattern = PatternOfPicture(sized, settings);
  }
  intake.picture = std::move(sized);
  GiveDetails(intake.pattern);
  return intake;
}

// An OXS chart is a chart at its own size, whatever its colours: past 32 it is refused with the
// too-many-colours message, as a BMP is, unless reduced.
Intake OpenPlan::TakeOxs(const IntakeSettings& settings) const {
  const Picture& read = oxs_->picture;
  Intake intake;
  intake.dropped = dropped_;
  intake.pictureSize = intake.partSize = {read.width, read.height};
  intake.size = ChartSize(read.width, read.height, settings);
  intake.resized = intake.size.width != read.width || intake.size.height != read.height;
  Picture picture = ResizedAsChart(read, intake.size);
  intake.pattern = PatternOfOxs(picture, *oxs_, SelectedThreads(settings, DmcRange()));
  intake.picture = std::move(picture);
  intake.symbols = Engine::SymbolSource::FromPattern;
  GiveDetails(intake.pattern);
  return intake;
}

// Its plain margins cut, sized and reduced to thread colours.
Intake OpenPlan::TakeReduced(const IntakeSettings& given) {
  IntakeSettings settings = ForReduction(given);
  if (settings.colours == 0) settings.colours = kDefaultColours;
  IntakePicture& read = Reducible();
  Intake intake;
  intake.dropped = dropped_;
  intake.pictureSize = {read.Width(), read.Height()};
  const Rect part = IntakePart(read, settings);
  intake.partSize = {part.width, part.height};
  const bool asked = settings.width != 0 || settings.height != 0;
  intake.size = IntakeStitchSize(part, !asked && (SizedAsChart() || read.IsChart()), settings.width, settings.height);
  intake.resized = intake.size.width != part.width || intake.size.height != part.height;
  intake.reduced = true;
  Picture sized = SizedToStitches(*read.For(intake.size, part), intake.size);
  Reduction reduction = ReduceForIntake(sized, settings);
  intake.cleanedStitches = reduction.cleanedStitches;
  intake.pattern = PatternOfReduction(reduction, std::move(sized), settings, DmcRange());
  KeepFileCloth(intake.pattern, settings.cloth);
  intake.picture = std::move(reduction.picture);
  intake.symbols = Engine::SymbolSource::FromPattern;
  GiveDetails(intake.pattern);
  return intake;
}

Intake TakeIn(const std::string& fileName, const IntakeSettings& settings) {
  const bool reshaped = settings.width != 0 || settings.height != 0 || settings.colours != 0;
  // One pattern: a JPEG is decoded once, as it is read, never held whole.
  OpenPlan plan = OpenPlan::Read(fileName, reshaped, ReadFor::OnePattern);
  return plan.Take(plan.Way(settings, PhotoAsking::ByOptions), settings);
}

}  // namespace kanvik
