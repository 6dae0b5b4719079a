#include "threads/entry_threads.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

}  // namespace

EntryAreas CountEntryAreas(const Pattern& pattern) {
  EntryAreas counts;
  if (pattern.Empty()) return counts;
  const CellGrid& grid = pattern.model.grid;
  const int columns = grid.Columns();
  const int rows = grid.Rows();
  const auto width = static_cast<std::size_t>(columns);
  const std::size_t size = grid.Size();
  const std::uint8_t* cells = grid.Data();
  const auto entryAt = [cells](std::size_t i) { return cells[i] & kColourIndexMask; };
  CellAreas areas(size);
  std::vector<std::uint8_t> mated(size);
  // Cells with a side neighbour of another entry: the shortest carry between two areas always
  // runs between two such cells, since from any other cell a side step towards the far area
  // stays in its own area and comes nearer.
  std::vector<std::uint8_t> bordered(size);
  for (std::size_t i = 0; i < size; ++i) {
    const auto meet = [&](std::size_t neighbour) {
      if (entryAt(neighbour) != entryAt(i)) {
        bordered[i] = 1;
        bordered[neighbour] = 1;
        return;
      }
      areas.Join(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(neighbour));
      mated[i] = 1;
      mated[neighbour] = 1;
    };
    if (i % width != 0) meet(i - 1);
    if (i >= width) meet(i - width);
  }
  for (std::size_t i = 0; i < size; ++i) {
    const auto entry = static_cast<std::size_t>(entryAt(i));
    if (areas.Root(static_cast<std::uint32_t>(i)) == i) ++counts.areas[entry];
    if (mated[i] == 0) ++counts.lone[entry];
  }
  // Each bordered cell's entry, and kInside for the others.
  std::vector<std::uint8_t> key(size);
  for (std::size_t i = 0; i < size; ++i) key[i] = bordered[i] != 0 ? static_cast<std::uint8_t>(entryAt(i)) : kInside;
  // Each entry's runs of thread: its areas, one fewer for each carry that joins two of them.
  std::array<long, kPaletteSize>& runs = counts.starts;
  runs = counts.areas;
  const auto joined = [&runs] { return std::all_of(runs.begin(), runs.end(), [](long n) { return n <= 1; }); };
  static const std::vector<CarryReach> kReaches = CarryReaches();
  for (const CarryReach& reach : kReaches) {
    if (joined()) break;
    const double length = std::sqrt(static_cast<double>(reach.squaredLength));
    for (const CarryStep& step : reach.steps) {
      if (std::abs(step.dx) >= columns) continue;  // no cell's step back stays on the grid
      // The cells whose step back stays on the grid, row by row, eight at a time, each that
      // meets a bordered cell of its own entry there joined to it.
      const auto firstX = static_cast<std::size_t>(std::max(0, -step.dx));
      const auto count = static_cast<std::size_t>(columns - std::abs(step.dx));
      const std::ptrdiff_t back = static_cast<std::ptrdiff_t>(step.dy) * columns + step.dx;
      const auto carry = [&](std::size_t i) {
        const std::uint8_t entry = key[i];
        if (runs[entry] <= 1) return;  // all its areas joined already
        const auto a = static_cast<std::uint32_t>(i);
        const auto b = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(i) + back);
        if (areas.Root(a) == areas.Root(b)) return;
        areas.Join(a, b);
        --runs[entry];
        counts.carriedSpacings[entry] += length;
      };
      for (int y = -step.dy; y < rows; ++y) {
        const std::size_t first = static_cast<std::size_t>(y) * width + firstX;
        std::size_t k = 0;
        for (; k + kGroup <= count; k += kGroup)
          for (std::uint64_t meetings = Meetings(key.data() + first + k, key.data() + first + k + back);
               meetings != 0;)
            carry(first + k + TakeFirstMeeting(meetings));
        for (; k < count; ++k) {
          const std::size_t i = first + k;
          if (key[i] != kInside && key[i] == key[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + back)])
            carry(i);
        }
      }
    }
  }
  return counts;
}

std::vector<EntryThread> EntryThreads(const Pattern& pattern, const ThreadUseSettings& settings) {
  CheckThreadUse(settings);
  std::vector<EntryThread> entries;
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  const int clothEntry = pattern.ClothEntry();
  const EntryAreas shapes = CountEntryAreas(pattern);
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto e = static_cast<std::size_t>(entry);
    if (cells[e] == 0) continue;
    const bool cloth = entry == clothEntry;
    const long stitches = cloth ? 0 : cells[e];
    const long areas = cloth ? 0 : shapes.areas[e];
    const StitchLayout layout{stitches, cloth ? 0 : shapes.starts[e], cloth ? 0.0 : shapes.carriedSpacings[e]};
    const double metres = ThreadMetres(layout, settings);
    entries.push_back({entry, pattern.symbols.SymbolNumber(entry), cloth, cloth ? std::nullopt : pattern.threads[e],
                       cells[e], stitches, areas, layout.starts, cloth ? 0 : shapes.lone[e], metres, Skeins(metres)});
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
