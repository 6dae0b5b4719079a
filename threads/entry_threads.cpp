#include "threads/entry_threads.h"

#include <cstddef>
#include <cstdint>
#include <numeric>

namespace kanvik {
namespace {

// The cells' union-find, each cell pointing towards the first cell of its area.
class CellAreas {
 public:
  explicit CellAreas(std::size_t cells) : parent_(cells) { std::iota(parent_.begin(), parent_.end(), 0U); }

  std::uint32_t Root(std::uint32_t cell) {
    while (parent_[cell] != cell) {
      parent_[cell] = parent_[parent_[cell]];  // path halving
      cell = parent_[cell];
    }
    return cell;
  }
  void Join(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t rootA = Root(a);
    const std::uint32_t rootB = Root(b);
    if (rootA < rootB)
      parent_[rootB] = rootA;
    else
      parent_[rootA] = rootB;
  }

 private:
  std::vector<std::uint32_t> parent_;
};

}  // namespace

EntryAreas CountEntryAreas(const Pattern& pattern) {
  EntryAreas counts;
  if (pattern.Empty()) return counts;
  const CellGrid& grid = pattern.model.grid;
  const auto columns = static_cast<std::size_t>(grid.Columns());
  const std::size_t size = grid.Size();
  const std::uint8_t* cells = grid.Data();
  const auto entryAt = [cells](std::size_t i) { return cells[i] & kColourIndexMask; };
  CellAreas areas(size);
  std::vector<bool> mated(size);
  for (std::size_t i = 0; i < size; ++i) {
    const auto join = [&](std::size_t neighbour) {
      if (entryAt(neighbour) != entryAt(i)) return;
      areas.Join(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(neighbour));
      mated[i] = true;
      mated[neighbour] = true;
    };
    if (i % columns != 0) join(i - 1);
    if (i >= columns) join(i - columns);
  }
  for (std::size_t i = 0; i < size; ++i) {
    const auto entry = static_cast<std::size_t>(entryAt(i));
    if (areas.Root(static_cast<std::uint32_t>(i)) == i) ++counts.areas[entry];
    if (!mated[i]) ++counts.lone[entry];
  }
  return counts;
}

std::vector<EntryThread> EntryThreads(const Pattern& pattern, const ThreadUseSettings& settings) {
  CheckThreadUse(settings);
  std::vector<EntryThread> entries;
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  const int clothEntry = pattern.ClothEntry();
  const std::array<int, kPaletteSize> printed = pattern.PrintedSymbols();
  const EntryAreas shapes = CountEntryAreas(pattern);
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto e = static_cast<std::size_t>(entry);
    if (cells[e] == 0) continue;
    const bool cloth = entry == clothEntry;
    const long stitches = cloth ? 0 : cells[e];
    const long areas = cloth ? 0 : shapes.areas[e];
    const double metres = ThreadMetres(stitches, areas, settings);
    const bool blankInScheme = !cloth && pattern.symbols.SymbolNumber(entry) == kBlankSymbol;
    entries.push_back({entry, printed[e], cloth, blankInScheme, cloth ? std::nullopt : pattern.threads[e],
                       cells[e], stitches, areas, cloth ? 0 : shapes.lone[e], metres, Skeins(metres)});
  }
  return entries;
}

std::array<Colour, kPaletteSize> ThreadColours(const Pattern& pattern, const std::vector<EntryThread>& entries) {
  std::array<Colour, kPaletteSize> colours{};
  for (const EntryThread& used : entries) {
    Colour& colour = colours.at(static_cast<std::size_t>(used.entry));
    if (used.cloth)
      colour = pattern.ClothColour();
    else if (used.thread)
      colour = used.thread->colour;
  }
  return colours;
}

}  // namespace kanvik
