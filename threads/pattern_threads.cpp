/*
 * Gives a pattern's entries their threads and measures how far each thread is from the colours it
 * replaces. PatternOf builds the model first, as NameThreads needs its cells and palette to pick
 * threads and have ThreadErrors measure them. ThreadErrors compares with the stitch picture cell
 * by cell when a fitting one is kept, otherwise with the palette colour. ThreadForEntry takes its
 * figure from the same function, so the two agree.
 */
#include "threads/pattern_threads.h"

#include <unordered_map>
#include <utility>

namespace kanvik {
namespace {

// PictureErrors reads grid cell and picture pixel with one index, so both dimensions must match,
// not just the number of cells.
bool KeepsPictureColours(const Pattern& pattern) {
  return !pattern.stitchPicture.Empty() && pattern.stitchPicture.width == pattern.Columns() &&
         pattern.stitchPicture.height == pattern.Rows();
}

// Mean over each entry's cells of the difference between the picture's colour there and the
// entry's thread. A photo at stitch size repeats colours, so each distinct (colour, entry)
// pair is measured once.
std::array<double, kPaletteSize> PictureErrors(const Pattern& pattern, const std::array<Colour, kPaletteSize>& thread) {
  std::array<Lab, kPaletteSize> threadLabs{};
  for (std::size_t e = 0; e < thread.size(); ++e) threadLabs[e] = LabFromColour(thread[e]);
  std::array<double, kPaletteSize> sums{};
  std::array<long, kPaletteSize> counts{};
  std::unordered_map<std::uint64_t, double> measured;
  const std::uint8_t* cell = pattern.model.grid.Data();
  for (std::size_t i = 0; i < pattern.model.grid.Size(); ++i) {
    const std::size_t entry = cell[i] & kColourIndexMask;
    const Colour colour = pattern.stitchPicture.pixels[i];
    // The entry is below 32 and fits the low 8 bits; widening the colour first keeps its top bits
    // through the shift. Colour 0x010203 with entry 5 gives 0x01020305.
    const std::uint64_t key = (std::uint64_t{colour} << 8) | entry;
    auto [found, added] = measured.try_emplace(key, 0.0);
    if (added) found->second = Ciede2000(LabFromColour(colour), threadLabs[entry]);
    sums[entry] += found->second;
    ++counts[entry];
  }
  // An entry without cells gets 0 here instead of dividing 0 by 0.
  for (std::size_t e = 0; e < sums.size(); ++e) sums[e] = counts[e] == 0 ? 0.0 : sums[e] / static_cast<double>(counts[e]);
  return sums;
}

}  // namespace

std::array<double, kPaletteSize> ThreadErrors(const Pattern& pattern, const std::array<Colour, kPaletteSize>& thread) {
  if (KeepsPictureColours(pattern)) return PictureErrors(pattern, thread);
  std::array<double, kPaletteSize> errors{};
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  for (std::size_t e = 0; e < errors.size(); ++e)
    if (cells[e] > 0) errors[e] = Ciede2000(LabFromColour(pattern.model.palette[e]), LabFromColour(thread[e]));
  return errors;
}

Pattern PatternOf(const Picture& picture, const ThreadSelection& threads) {
  Pattern pattern;
  BuildPaletteAndGrid(picture, pattern.model);
  NameThreads(pattern, threads.Range(), ThreadSource::Nearest, [&](int entry) {
    return threads.Nearest(pattern.model.palette[static_cast<std::size_t>(entry)]).thread;
  });
  return pattern;
}

PatternThread ThreadForEntry(const Pattern& pattern, int entry, const ThreadRange& range, int thread,
                          ThreadSource source) {
  const Thread& chosen = range.At(thread);
  std::array<Colour, kPaletteSize> colours{};
  // The other entries stay black; their errors are worked out too, but only this entry's is read.
  colours.at(static_cast<std::size_t>(entry)) = chosen.colour;
  const double deltaE = ThreadErrors(pattern, colours)[static_cast<std::size_t>(entry)];
  return {std::string(chosen.number), std::string(chosen.name), chosen.colour, source, deltaE};
}

}  // namespace kanvik
