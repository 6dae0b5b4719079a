#include "threads/entry_threads.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    // The lower root wins, so an area's root is its lowest cell index whatever the order of joins.
    // With equal roots this only points the root at itself.
    if (rootA < rootB)
      parent_[rootB] = rootA;
    else
      parent_[rootA] = rootB;
  }

 private:
  std::vector<std::uint32_t> parent_;
};

// The cells a carry can reach back to, one group for each distance between cell centres: the
// earlier cells (above, or to the left on the same row) whose rows and columns are both at most
// kCarryCells away, side neighbours left out, the nearest group first.
struct CarryStep {
  int dx;
  int dy;
};
struct CarryReach {
  int squaredLength;
  std::vector<CarryStep> steps;
};

std::vector<CarryReach> CarryReaches() {
  std::vector<CarryReach> reaches;
  for (int dy = -kCarryCells; dy <= 0; ++dy) {
    for (int dx = -kCarryCells; dx <= kCarryCells; ++dx) {
      if (dy == 0 && dx >= 0) break;
      const int squared = dx * dx + dy * dy;
      if (squared == 1) continue;
      auto found = std::find_if(reaches.begin(), reaches.end(),
                                [squared](const CarryReach& reach) { return reach.squaredLength == squared; });
      if (found == reaches.end()) found = reaches.insert(reaches.end(), {squared, {}});
      found->steps.push_back({dx, dy});
    }
  }
  std::sort(reaches.begin(), reaches.end(),
            [](const CarryReach& a, const CarryReach& b) { return a.squaredLength < b.squaredLength; });
  return reaches;
}

// The key of a cell with no side neighbour of another entry: no entry has it.
constexpr std::uint8_t kInside = 0xFF;
// Cells looked at together, as the bytes of one 64-bit word.
constexpr std::size_t kGroup = 8;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

// 0x80 in each byte of `value` that is zero, 0 in every other byte.
std::uint64_t ZeroBytes(std::uint64_t value) { return ~(((value & kLow7) + kLow7) | value | kLow7); }

// 0x80 in the byte of each of eight keys that equals the key at the same place in `there` and
// is not kInside (all ones, so ~a has a zero byte there), in the machine's byte order.
std::uint64_t Meetings(const std::uint8_t* here, const std::uint8_t* there) {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::memcpy(&a, here, sizeof a);
  std::memcpy(&b, there, sizeof b);
  return ZeroBytes(a ^ b) & ~ZeroBytes(~a);
}

// The place (0 to 7) of the first byte marked in `meetings`, which is not 0, and that mark cleared.
std::size_t TakeFirstMeeting(std::uint64_t& meetings) {
  constexpr bool kLittle = std::endian::native == std::endian::little;
  const int bit = kLittle ? std::countr_zero(meetings) : 63 - std::countl_zero(meetings);
  meetings &= ~(std::uint64_t{1} << bit);
  const auto byte = static_cast<std::size_t>(bit / 8);
  return kLittle ? byte : kGroup - 1 - byte;
}

// What the first pass over the cells learns besides the areas: which cells have a side
// neighbour of their own entry, and which one of another entry.
struct SideNeighbours {
  std::vector<std::uint8_t> mated;
  // The shortest carry between two areas always runs between two bordered cells, since from
  // any other cell a side step towards the far area stays in its own area and comes nearer.
  std::vector<std::uint8_t> bordered;
};

// Joins every cell with its left and upper neighbours of the same entry.
SideNeighbours JoinSideNeighbours(const CellGrid& grid, CellAreas& areas) {
  const auto width = static_cast<std::size_t>(grid.Columns());
  const std::uint8_t* cells = grid.Data();
  SideNeighbours sides{std::vector<std::uint8_t>(grid.Size()), std::vector<std::uint8_t>(grid.Size())};
  for (std::size_t i = 0; i < grid.Size(); ++i) {
    const auto meet = [&](std::size_t neighbour) {
      const bool same = (cells[i] & kColourIndexMask) == (cells[neighbour] & kColourIndexMask);
      std::vector<std::uint8_t>& mark = same ? sides.mated : sides.bordered;
      mark[i] = 1;
      mark[neighbour] = 1;
      if (same) areas.Join(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(neighbour));
    };
    if (i % width != 0) meet(i - 1);
    if (i >= width) meet(i - width);
  }
  return sides;
}

// Joins each cell whose key is an entry's with the cell `step` back when that has the same
// key and lies in another run of that entry, adding `length` to the entry's carried thread. The
// cells are taken row by row, eight at a time.
void CarryAlong(const CellGrid& grid, const std::vector<std::uint8_t>& key, CarryStep step, double length,
                CellAreas& areas, EntryAreas& counts) {
  const int columns = grid.Columns();
  if (std::abs(step.dx) >= columns) return;  // no cell's step back stays on the grid
  const auto width = static_cast<std::size_t>(columns);
  const auto firstX = static_cast<std::size_t>(std::max(0, -step.dx));
  const auto count = static_cast<std::size_t>(columns - std::abs(step.dx));
  const std::ptrdiff_t back = static_cast<std::ptrdiff_t>(step.dy) * columns + step.dx;
  const auto carry = [&](std::size_t i) {
    const std::uint8_t entry = key[i];
    long& runs = counts.starts[entry];
    if (runs <= 1) return;  // all its areas joined already
    const auto a = static_cast<std::uint32_t>(i);
    const auto b = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(i) + back);
    if (areas.Root(a) == areas.Root(b)) return;
    areas.Join(a, b);
    --runs;
    counts.carriedSpacings[entry] += length;
  };
  for (int y = -step.dy; y < grid.Rows(); ++y) {
    const std::size_t first = static_cast<std::size_t>(y) * width + firstX;
    std::size_t k = 0;
    for (; k + kGroup <= count; k += kGroup)
      for (std::uint64_t meetings = Meetings(key.data() + first + k, key.data() + first + k + back); meetings != 0;)
        carry(first + k + TakeFirstMeeting(meetings));
    for (; k < count; ++k) {
      const std::size_t i = first + k;
      if (key[i] != kInside && key[i] == key[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + back)]) carry(i);
    }
  }
}

// Joins the areas of each entry that lie within kCarryCells of one another, the shortest carries
// first, counting each entry's runs down from its areas.
void JoinByCarries(const CellGrid& grid, const std::vector<std::uint8_t>& bordered, CellAreas& areas,
                   EntryAreas& counts) {
  // Each bordered cell's entry, and kInside for the others.
  std::vector<std::uint8_t> key(grid.Size());
  const std::uint8_t* cells = grid.Data();
  for (std::size_t i = 0; i < key.size(); ++i)
    key[i] = bordered[i] != 0 ? static_cast<std::uint8_t>(cells[i] & kColourIndexMask) : kInside;
  counts.starts = counts.areas;
  const auto allJoined = [&counts] {
    return std::all_of(counts.starts.begin(), counts.starts.end(), [](long runs) { return runs <= 1; });
  };
  static const std::vector<CarryReach> kReaches = CarryReaches();
  for (const CarryReach& reach : kReaches) {
    if (allJoined()) return;
    const double length = std::sqrt(static_cast<double>(reach.squaredLength));
    for (const CarryStep& step : reach.steps) CarryAlong(grid, key, step, length, areas, counts);
  }
}

}  // namespace

EntryAreas CountEntryAreas(const Pattern& pattern) {
  EntryAreas counts;
  if (pattern.Empty()) return counts;
  const CellGrid& grid = pattern.model.grid;
  CellAreas areas(grid.Size());
  const SideNeighbours sides = JoinSideNeighbours(grid, areas);
  const std::uint8_t* cells = grid.Data();
  for (std::size_t i = 0; i < grid.Size(); ++i) {
    const std::size_t entry = cells[i] & kColourIndexMask;
    if (areas.Root(static_cast<std::uint32_t>(i)) == i) ++counts.areas[entry];
    if (sides.mated[i] == 0) ++counts.lone[entry];
  }
  JoinByCarries(grid, sides.bordered, areas, counts);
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
    const StitchLayout layout{stitches, cloth ? 0 : shapes.starts[e], cloth ? 0.0 : shapes.carriedSpacings[e]};
    const double metres = ThreadMetres(layout, settings);
    const bool blankInScheme = !cloth && pattern.symbols.SymbolNumber(entry) == kBlankSymbol;
    entries.push_back({entry, printed[e], cloth, blankInScheme, cloth ? std::nullopt : pattern.threads[e],
                       cells[e], stitches, areas, layout.starts, cloth ? 0 : shapes.lone[e], metres, Skeins(metres)});
  }
  return entries;
}

std::array<Colour, kPaletteSize> ThreadColours(const Pattern& pattern) {
  std::array<Colour, kPaletteSize> colours{};
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto e = static_cast<std::size_t>(entry);
    if (cells[e] == 0) continue;
    if (entry == pattern.ClothEntry())
      colours[e] = pattern.ClothColour();
    else if (pattern.threads[e])
      colours[e] = pattern.threads[e]->colour;
  }
  return colours;
}

}  // namespace kanvik
