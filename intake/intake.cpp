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
#include "threads/pattern_threads.h"
#include "threads/stash.h"

namespace kanvik {
namespace {

// The cloth's entry is the one whose colour no thread has; failing that, an unused entry.
int ClothEntryFor(const Pattern& pattern) {
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  for (std::size_t e = 0; e < cells.size(); ++e)
    if (cells[e] > 0 && !pattern.threads[e] && pattern.cloth) return static_cast<int>(e);
  for (std::size_t e = 0; e < cells.size(); ++e)
    if (cells[e] == 0) return static_cast<int>(e);
  return -1;
}

void GiveBlankToCloth(Pattern& pattern) {
  const int entry = ClothEntryFor(pattern);
  if (entry >= 0) pattern.symbols.Exchange(pattern.ClothEntry(), entry);
}

}  // namespace

StitchSize IntakeStitchSize(IntakePicture& picture, int width, int height) {
  const int ownWidth = picture.Width();
  const int ownHeight = picture.Height();
  if (width != 0 || height != 0) return FitStitchSize(ownWidth, ownHeight, width, height);
  if (picture.IsChart()) return {ownWidth, ownHeight};
  return ownWidth >= ownHeight ? FitStitchSize(ownWidth, ownHeight, kDefaultStitchSide, 0)
                               : FitStitchSize(ownWidth, ownHeight, 0, kDefaultStitchSide);
}

Picture SizedToStitches(const Picture& picture, StitchSize size) {
  if (picture.Empty() || (size.width == picture.width && size.height == picture.height)) return picture;
  return ResizeToStitches(picture, size);
}

ReductionSettings ReductionSettingsFor(const IntakeSettings& settings) {
  ReductionSettings asked;
  asked.colours = settings.cloth ? settings.colours : std::min(settings.colours, kPaletteSize - 1);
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

Pattern PatternOfPicture(const Picture& sized, const ThreadSelection& threads) { return PatternOf(sized, threads); }

Pattern PatternOfReduction(const Reduction& reduction, Picture sized, const IntakeSettings& settings,
                           const ThreadRange& range) {
  Pattern pattern;
  BuildPaletteAndGrid(reduction.picture, pattern.model);
  pattern.stitchPicture = std::move(sized);
  pattern.cloth = settings.cloth;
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
  GiveBlankToCloth(pattern);
  ChooseReadableSymbols(pattern.model, pattern.symbols);
  return pattern;
}

namespace {

// An OXS chart is a chart at its own size, whatever its colours: past 32 it is refused with the
// too-many-colours message, as a BMP is, unless reduced.
Intake TakeInOxs(const std::string& fileName, const IntakeSettings& settings) {
  const OxsPicture oxs = PictureOfOxs(LoadOxsFile(fileName), DmcRange());
  const Picture& read = oxs.picture;
  Intake intake;
  intake.dropped = oxs.dropped;
  const bool sized = settings.width != 0 || settings.height != 0;
  intake.size = sized ? FitStitchSize(read.width, read.height, settings.width, settings.height)
                      : StitchSize{read.width, read.height};
  intake.resized = intake.size.width != read.width || intake.size.height != read.height;
  Picture picture = SizedToStitches(read, intake.size);
  if (settings.colours != 0) {
    IntakeSettings onCloth = settings;
    onCloth.cloth = oxs.clothCells ? std::optional<Colour>(oxs.cloth) : std::nullopt;
    Reduction reduction = ReduceForIntake(picture, onCloth);
    intake.cleanedStitches = reduction.cleanedStitches;
    intake.pattern = PatternOfReduction(reduction, std::move(picture), onCloth, DmcRange());
    intake.picture = std::move(reduction.picture);
  } else {
    intake.pattern = PatternOfOxs(picture, oxs, SelectedThreads(settings, DmcRange()));
    intake.picture = std::move(picture);
  }
  intake.symbols = Engine::SymbolSource::FromPattern;
  return intake;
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
    intake.pattern.title = PatternTitle(fileName);
    return intake;
  }
  const bool reshaped = settings.width != 0 || settings.height != 0 || settings.colours != 0;
  // One pattern: a JPEG is decoded once, as it is read, never held whole.
  IntakePicture read = IntakePicture::Open(fileName, reshaped);
  Intake intake;
  intake.size = IntakeStitchSize(read, settings.width, settings.height);
  intake.resized = !read.Empty() && (intake.size.width != read.Width() || intake.size.height != read.Height());
  Picture sized = SizedToStitches(*read.For(intake.size), intake.size);
  if (settings.colours != 0 && !sized.Empty()) {
    Reduction reduction = ReduceForIntake(sized, settings);
    intake.cleanedStitches = reduction.cleanedStitches;
    intake.pattern = PatternOfReduction(reduction, std::move(sized), settings, DmcRange());
    intake.picture = std::move(reduction.picture);
    intake.symbols = Engine::SymbolSource::FromPattern;
  } else {
    intake.pattern = PatternOfPicture(sized, SelectedThreads(settings, DmcRange()));
    intake.picture = std::move(sized);
  }
  intake.pattern.title = PatternTitle(fileName);
  return intake;
}

}  // namespace kanvik
