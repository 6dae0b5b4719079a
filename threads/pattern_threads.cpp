#include "threads/pattern_threads.h"

#include <array>
#include <cstdint>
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

// Over each entry's cells, in cell order: the difference between the picture's colour there and
// the entry's thread, and the picture's colour in CIELAB, summed. A photo at stitch size repeats
// colours, so each distinct (colour, entry) pair is measured once.
EntryErrors PictureErrors(const Pattern& pattern, const std::array<Colour, kPaletteSize>& thread) {
  std::array<Lab, kPaletteSize> threadLabs{};
  for (std::size_t e = 0; e < thread.size(); ++e) threadLabs[e] = LabFromColour(thread[e]);
  EntryErrors errors;
  std::array<std::array<double, 3>, kPaletteSize> labSums{};
  std::array<long, kPaletteSize> counts{};
  // Each (colour, entry) pair's Lab and its difference to the entry's thread.
  std::unordered_map<std::uint64_t, std::pair<Lab, double>> measured;
  const std::uint8_t* cell = pattern.model.grid.Data();
  for (std::size_t i = 0; i < pattern.model.grid.Size(); ++i) {
    const std::size_t entry = cell[i] & kColourIndexMask;
    const Colour colour = pattern.stitchPicture.pixels[i];
    const std::uint64_t key = (std::uint64_t{colour} << 8) | entry;
    auto [found, added] = measured.try_emplace(key);
    if (added) {
      const Lab lab = LabFromColour(colour);
      found->second = {lab, Ciede2000(lab, threadLabs[entry])};
    }
    const auto& [lab, deltaE] = found->second;
    errors.perStitch[entry] += deltaE;
    labSums[entry][0] += lab.L;
    labSums[entry][1] += lab.a;
    labSums[entry][2] += lab.b;
    ++counts[entry];
  }
  for (std::size_t e = 0; e < counts.size(); ++e) {
    if (counts[e] == 0) continue;
    const auto stitches = static_cast<double>(counts[e]);
    errors.perStitch[e] /= stitches;
    const Lab mean(labSums[e][0] / stitches, labSums[e][1] / stitches, labSums[e][2] / stitches);
    errors.ofMean[e] = Ciede2000(mean, threadLabs[e]);
  }
  return errors;
}

}  // namespace

EntryErrors ThreadErrors(const Pattern& pattern, const std::array<Colour, kPaletteSize>& thread) {
  if (KeepsPictureColours(pattern)) return PictureErrors(pattern, thread);
  // Every stitch of an entry stands for the entry's one colour: both errors are the same.
  EntryErrors errors;
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  for (std::size_t e = 0; e < cells.size(); ++e) {
    if (cells[e] == 0) continue;
    errors.ofMean[e] = Ciede2000(LabFromColour(pattern.model.palette[e]), LabFromColour(thread[e]));
    errors.perStitch[e] = errors.ofMean[e];
  }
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
  colours.at(static_cast<std::size_t>(entry)) = chosen.colour;
  const EntryErrors errors = ThreadErrors(pattern, colours);
  const auto e = static_cast<std::size_t>(entry);
  return {std::string(chosen.number), std::string(chosen.name), chosen.colour, source, errors.ofMean[e],
          errors.perStitch[e]};
}

}  // namespace kanvik
