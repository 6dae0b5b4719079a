#include "intake/intake.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "formats/oxs_pattern.h"
#include "formats/file_read.h"
#include "formats/picture_file.h"
#include "intake/oxs_intake.h"
#include "scheme/symbol_contrast.h"
#include "threads/cloth_entry.h"
#include "threads/pattern_threads.h"
#include "threads/stash.h"

namespace kanvik {
namespace {

// The blank symbol goes to the cloth's entry, or where every entry is stitched to an unused one,
// so that the scheme shows blank only what is left unstitched.
void GiveBlankToCloth(Pattern& pattern) {
  int entry = pattern.ClothEntry();
  if (entry < 0) {
    const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
    const auto unused = std::find(cells.begin(), cells.end(), 0);
    if (unused == cells.end()) return;
    entry = static_cast<int>(unused - cells.begin());
  }
  pattern.symbols.Exchange(pattern.symbols.EntryShowing(kBlankSymbol), entry);
}

}  // namespace

StitchSize IntakeStitchSize(Rect part, bool chart, int width, int height) {
  if (width != 0 || height != 0) return FitStitchSize(part.width, part.height, width, height);
  if (chart) return {part.width, part.height};
  return DefaultStitchSize(part.width, part.height);
}

Rect IntakePart(IntakePicture& picture, const IntakeSettings& settings) {
  if (settings.keepMargins) return WholePicture(picture.Width(), picture.Height());
  return picture.PartWithoutMargins(settings.cloth);
}

Picture SizedToStitches(const Picture& picture, StitchSize size) {
  if (picture.Empty() || (size.width == picture.width && size.height == picture.height)) return picture;
  return ResizeToStitches(picture, size);
}

ReductionSettings ReductionSettingsFor(const IntakeSettings& settings) {
  ReductionSettings asked;
  asked.colours = settings.cloth ? std::min(settings.colours + 1, kPaletteSize)
                                 : std::min(settings.colours, kPaletteSize - 1);
  asked.minArea = settings.minArea;
  asked.dither = settings.dither;
  asked.cloth = settings.cloth;
  asked.threads = settings.stash;
  return asked;
}

Reduction ReduceForIntake(const Picture& sized, const IntakeSettings& settings) {
  return ReduceKeepingTheBlank(settings, [&sized](const ReductionSettings& asked) { return ReduceToThreads(sized, asked); });
}

ThreadSelection SelectedThreads(const IntakeSettings& settings, const ThreadRange& range) {
  return settings.stash.empty() ? ThreadSelection(range) : ThreadSelection(range, settings.stash);
}

Pattern PatternOfPicture(const Picture& sized, const IntakeSettings& settings) {
  Pattern pattern = PatternOf(sized, SelectedThreads(settings, DmcRange()));
  FindCloth(pattern, settings.cloth);
  return pattern;
}

Pattern PatternOfChart(const Picture& sized, const IntakeSettings& settings) {
  Pattern pattern = PatternOfPicture(sized, settings);
  GiveBlankToCloth(pattern);
  ChooseReadableSymbols(pattern.model, pattern.symbols);
  return pattern;
}

Pattern PatternOfReduction(const Reduction& reduction, Picture sized, const IntakeSettings& settings,
                           const ThreadRange& range) {
  Pattern pattern;
  BuildPaletteAndGrid(reduction.picture, pattern.model);
  pattern.stitchPicture = std::move(sized);
  // The reduction says which thread each of its colours is (the cloth's colour is none) and
  // how far each lies from the picture's colours it took.
  std::array<int, kPaletteSize> threads{};
  threads.fill(-1);
  EntryErrors errors{};
  for (std::size_t e = 0; e < threads.size(); ++e) {
    for (const ReducedColour& used : reduction.colours) {
      if (used.colour != pattern.model.palette[e]) continue;
      threads[e] = used.thread;
      errors.ofMean[e] = used.meanColourDeltaE;
      errors.perStitch[e] = used.deltaE;
      break;
    }
  }
  NameThreads(
      pattern, range, ThreadSource::Reduction,
      [&threads](int entry) { return threads[static_cast<std::size_t>(entry)]; }, &errors);
  FindCloth(pattern, settings.cloth);
  GiveBlankToCloth(pattern);
  ChooseReadableSymbols(pattern.model, pattern.symbols);
  return pattern;
}

namespace {

// A chart keeps its colours at another size: each stitch takes the colour that covers most of it.
Picture ResizedAsChart(const Picture& picture, StitchSize size) {
  if (picture.Empty() || (size.width == picture.width && size.height == picture.height)) return picture;
  return ResizeKeepingColours(picture, size);
}

// An OXS chart is a chart at its own size, whatever its colours: past 32 it is refused with the
// too-many-colours message, as a BMP is, unless reduced.
Intake TakeInOxs(const std::string& fileName, const IntakeSettings& settings) {
  const OxsPicture oxs = PictureOfOxs(LoadOxsFile(fileName), DmcRange());
  const Picture& read = oxs.picture;
  Intake intake;
  intake.dropped = oxs.dropped;
  intake.pictureSize = intake.partSize = {read.width, read.height};
  const bool sized = settings.width != 0 || settings.height != 0;
  intake.size = sized ? FitStitchSize(read.width, read.height, settings.width, settings.height)
                      : StitchSize{read.width, read.height};
  intake.resized = intake.size.width != read.width || intake.size.height != read.height;
  intake.reduced = settings.colours != 0;
  if (intake.reduced) {
    Picture picture = SizedToStitches(read, intake.size);
    IntakeSettings onCloth = settings;
    // The cloth is the file's, unless the pattern is to be stitched all over.
    onCloth.cloth = oxs.clothCells && settings.cloth ? std::optional<Colour>(oxs.cloth) : std::nullopt;
    Reduction reduction = ReduceForIntake(picture, onCloth);
    intake.cleanedStitches = reduction.cleanedStitches;
    intake.pattern = PatternOfReduction(reduction, std::move(picture), onCloth, DmcRange());
    intake.pattern.clothColour = oxs.cloth;
    intake.picture = std::move(reduction.picture);
  } else {
    Picture picture = ResizedAsChart(read, intake.size);
    intake.pattern = PatternOfOxs(picture, oxs, SelectedThreads(settings, DmcRange()));
    intake.picture = std::move(picture);
  }
  intake.symbols = Engine::SymbolSource::FromPattern;
  intake.pattern.title = oxs.title;
  intake.pattern.author = oxs.author;
  intake.pattern.copyright = oxs.copyright;
  return intake;
}

// A chart or a BMP as it is: at its own size, or resized keeping its colours.
void TakeInAsItIs(IntakePicture& read, const IntakeSettings& settings, bool photoKind, Intake& intake) {
  const Rect whole = WholePicture(read.Width(), read.Height());
  intake.partSize = intake.pictureSize;
  intake.size = settings.width != 0 || settings.height != 0
                    ? FitStitchSize(whole.width, whole.height, settings.width, settings.height)
                    : StitchSize{whole.width, whole.height};
  intake.resized = !read.Empty() && (intake.size.width != whole.width || intake.size.height != whole.height);
  // Always the picture at full size: a JPEG decoded scaled would have colours of its own.
  Picture sized = ResizedAsChart(*read.For({whole.width, whole.height}), intake.size);
  if (photoKind) {
    intake.pattern = PatternOfChart(sized, settings);
    intake.symbols = Engine::SymbolSource::FromPattern;
  } else {
    // A BMP opened as it is keeps the symbols the engine shows, swaps included.
    intake.pattern = PatternOfPicture(sized, settings);
  }
  intake.picture = std::move(sized);
}

// Any other picture: its plain margins cut, sized and reduced to thread colours.
void TakeInReduced(IntakePicture& read, const IntakeSettings& given, Intake& intake) {
  IntakeSettings settings = given;
  if (settings.colours == 0) settings.colours = kDefaultColours;
  const Rect part = IntakePart(read, settings);
  intake.partSize = {part.width, part.height};
  const bool asked = settings.width != 0 || settings.height != 0;
  intake.size = IntakeStitchSize(part, !asked && read.IsChart(), settings.width, settings.height);
  intake.resized = intake.size.width != part.width || intake.size.height != part.height;
  intake.reduced = true;
  Picture sized = SizedToStitches(*read.For(intake.size, part), intake.size);
  Reduction reduction = ReduceForIntake(sized, settings);
  intake.cleanedStitches = reduction.cleanedStitches;
  intake.pattern = PatternOfReduction(reduction, std::move(sized), settings, DmcRange());
  intake.picture = std::move(reduction.picture);
  intake.symbols = Engine::SymbolSource::FromPattern;
}

}  // namespace

std::string PatternTitle(const std::string& fileName) { return std::filesystem::path(fileName).filename().string(); }

std::vector<int> LoadStash(const std::string& fileName, const ThreadRange& range) {
  // A stash list is a few hundred lines at most; a larger file is no stash.
  constexpr std::size_t kMaxStashBytes = std::size_t{1} << 20;
  const std::vector<std::uint8_t> bytes = LoadFileBytes(fileName, kMaxStashBytes);
  return ParseStash({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, range);
}

Intake TakeIn(const std::string& fileName, const IntakeSettings& settings) {
  if (IsOxsFileName(fileName)) {
    Intake intake = TakeInOxs(fileName, settings);
    if (intake.pattern.title.empty()) intake.pattern.title = PatternTitle(fileName);
    return intake;
  }
  const bool photoKind = IsPhotoKind(KindForName(fileName));
  const bool reshaped = settings.width != 0 || settings.height != 0 || settings.colours != 0;
  // One pattern: a JPEG is decoded once, as it is read, never held whole.
  IntakePicture read = IntakePicture::Open(fileName, reshaped);
  Intake intake;
  intake.pictureSize = {read.Width(), read.Height()};
  // An empty picture (an icon or a metafile) has nothing to reduce.
  const bool asItIs = read.Empty() || (settings.colours == 0 && (!photoKind || read.IsChart()));
  if (asItIs)
    TakeInAsItIs(read, settings, photoKind, intake);
  else
    TakeInReduced(read, settings, intake);
  intake.pattern.title = PatternTitle(fileName);
  return intake;
}

}  // namespace kanvik
