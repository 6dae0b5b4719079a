/*
 * Turns settings and a picture, or its reduction, into a Pattern ready for the scheme. The first
 * functions settle which part is used, its size in stitches and what the reduction is asked for;
 * the pattern builders then fill palette and grid, name the threads and find the cloth. Where
 * symbols are assigned, the order matters: the cloth must be found before the blank is given away,
 * and the readable symbols are chosen last.
 */
#include "intake/intake.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "formats/file_read.h"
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
    // With all 32 entries in use and no cloth, the blank stays where it is.
    if (unused == cells.end()) return;
    entry = static_cast<int>(unused - cells.begin());
  }
  // An exchange rather than an assignment, so no symbol is lost or doubled: if entry 0 shows the
  // blank and the cloth is entry 5, entry 0 takes over the symbol of entry 5.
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
  // An empty picture comes back as it is and never reaches the resize.
  if (picture.Empty() || (size.width == picture.width && size.height == picture.height)) return picture;
  return ResizeToStitches(picture, size);
}

ReductionSettings ReductionSettingsFor(const IntakeSettings& settings) {
  ReductionSettings asked;
  // With a cloth, 24 asks for 25 and 32 stays 32; without one, 24 stays 24 and 32 becomes 31.
  asked.colours = settings.cloth ? std::min(settings.colours + 1, kPaletteSize)
                                 : std::min(settings.colours, kPaletteSize - 1);
  asked.minArea = settings.minArea;
  asked.dither = settings.dither;
  asked.cloth = settings.cloth;
  asked.threads = settings.stash;
  return asked;
}

Reduction ReduceForIntake(const Picture& sized, const IntakeSettings& settings) {
  // The lambda may run twice: if 24 threads and a cloth were asked for and 25 threads came back
  // with no cloth among them, the second run asks for 24.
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
  // An entry that matches no colour of the reduction keeps -1, meaning no thread.
  threads.fill(-1);
  EntryErrors errors{};
  // Matched by colour, not by position, as the palette is built from the picture and need not
  // follow the reduction's order.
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
  // Comes after the blank is placed, since a later exchange could undo the choice made here.
  ChooseReadableSymbols(pattern.model, pattern.symbols);
  return pattern;
}

std::string PatternTitle(const std::string& fileName) { return std::filesystem::path(fileName).filename().string(); }

std::vector<int> LoadStash(const std::string& fileName, const ThreadRange& range) {
  // A stash list is a few hundred lines at most; a larger file is no stash.
  constexpr std::size_t kMaxStashBytes = std::size_t{1} << 20;
  const std::vector<std::uint8_t> bytes = LoadFileBytes(fileName, kMaxStashBytes);
  return ParseStash({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, range);
}

}  // namespace kanvik
