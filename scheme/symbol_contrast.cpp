#include "scheme/symbol_contrast.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "glyphs/glyph_data.h"
#include "scheme/pattern.h"

namespace kanvik {
namespace {

// What a look-alike pair costs on top of its overlap: more than any overlap of unlike pairs
// can add up to, so that the search removes look-alikes first and spreads the rest after.
constexpr int kLookAlikeCost = 1000;
// Softened ink overlap at which two symbols of no common family still read as one.
constexpr int kLookAlikeOverlap = 60;
// A symbol lies inside another when each of its ink pixels sits in a gap of the other's
// strokes, with the other's ink at most this many pixels away on both sides.
constexpr int kGapReach = 3;
// ... and it keeps at least 2/5 of the other's ink: a dot inside a ring still reads as a dot.
constexpr int kInsideInkShare[2] = {2, 5};

// Symbols a reader mistakes for one another even where their pixels differ: the open, half
// and filled variants of one shape, and the small sparse marks that all read as a speck.
constexpr int kSquares[] = {5, 6, 7};         // square, half-filled, filled
constexpr int kCircles[] = {8, 9, 18, 19};    // arc, circle, half-filled, filled
constexpr int kDiamonds[] = {14, 15};         // diamond, filled diamond
constexpr int kSpecks[] = {1, 2, 3, 10, 11, 24, 26};  // dot, tilde, bar, T, slash, plus, minus

constexpr int kNoFamily = 0;

template <std::size_t N>
constexpr void Join(std::array<int, kSymbolCount>& families, const int (&members)[N], int family) {
  for (const int member : members) families[static_cast<std::size_t>(member)] = family;
}

constexpr std::array<int, kSymbolCount> Families() {
  std::array<int, kSymbolCount> families{};
  Join(families, kSquares, 1);
  Join(families, kCircles, 2);
  Join(families, kDiamonds, 3);
  Join(families, kSpecks, 4);
  return families;
}

constexpr std::array<int, kSymbolCount> kFamilies = Families();

std::size_t Index(int value) { return static_cast<std::size_t>(value); }

constexpr std::size_t kSymbolPixels = static_cast<std::size_t>(kSymbolSize) * kSymbolSize;
using Softened = std::array<int, kSymbolPixels>;

bool Ink(const GlyphRows& glyph, int x, int y) {
  if (x < 0 || y < 0 || x >= kSymbolSize || y >= kSymbolSize) return false;
  return ((glyph.rows[static_cast<std::size_t>(y)] >> (kSymbolSize - 1 - x)) & 1U) != 0;
}

// The glyph as the eye takes it in at chart size: each pixel spread over its neighbours with
// the 1-2-1 kernel, so that strokes a pixel apart overlap.
Softened Soften(const GlyphRows& glyph) {
  constexpr int kWeight[3] = {1, 2, 1};
  Softened soft{};
  for (int y = 0; y < kSymbolSize; ++y)
    for (int x = 0; x < kSymbolSize; ++x)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (Ink(glyph, x + dx, y + dy))
            soft[Index(y) * Index(kSymbolSize) + Index(x)] += kWeight[dy + 1] * kWeight[dx + 1];
  return soft;
}

// The weighted overlap of two softened glyphs, 0 to 100: shared ink over the ink of either.
int Overlap(const Softened& a, const Softened& b) {
  long shared = 0;
  long either = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    shared += std::min(a[i], b[i]);
    either += std::max(a[i], b[i]);
  }
  return either == 0 ? 0 : static_cast<int>(100 * shared / either);
}

// True when `glyph` has ink on both sides of (x, y) within kGapReach pixels, along the row,
// the column or a diagonal, and none at (x, y) itself.
bool InGap(const GlyphRows& glyph, int x, int y) {
  if (Ink(glyph, x, y)) return false;
  constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (const auto& [dx, dy] : kDirections) {
    bool ahead = false;
    bool behind = false;
    for (int step = 1; step <= kGapReach; ++step) {
      ahead = ahead || Ink(glyph, x + step * dx, y + step * dy);
      behind = behind || Ink(glyph, x - step * dx, y - step * dy);
    }
    if (ahead && behind) return true;
  }
  return false;
}

long InkPixels(const GlyphRows& glyph) {
  long pixels = 0;
  for (int y = 0; y < kSymbolSize; ++y)
    for (int x = 0; x < kSymbolSize; ++x) pixels += Ink(glyph, x, y) ? 1 : 0;
  return pixels;
}

// True when `inner` reads as `outer` with a stroke left out: | inside ||, - inside =, / inside
// //, the diamond inside the circle. Every ink pixel of `inner` lies in a gap of `outer`'s
// strokes, more than half of its softened ink falls on `outer`'s softened ink, and it has a fair
// share of `outer`'s ink.
bool LiesInside(const GlyphRows& inner, const Softened& innerSoft, const GlyphRows& outer, const Softened& outerSoft) {
  const long ink = InkPixels(inner);
  if (ink == 0 || kInsideInkShare[1] * ink < kInsideInkShare[0] * InkPixels(outer)) return false;
  for (int y = 0; y < kSymbolSize; ++y)
    for (int x = 0; x < kSymbolSize; ++x)
      if (Ink(inner, x, y) && !InGap(outer, x, y)) return false;
  long covered = 0;
  long all = 0;
  for (std::size_t i = 0; i < innerSoft.size(); ++i) {
    covered += std::min(innerSoft[i], outerSoft[i]);
    all += innerSoft[i];
  }
  return 2 * covered > all;
}

struct LikenessTable {
  std::array<std::array<bool, kSymbolCount>, kSymbolCount> alike{};
  std::array<std::array<int, kSymbolCount>, kSymbolCount> cost{};
  /// The symbols from the one least like all the others to the one most like them.
  std::array<int, kSymbolCount> distinctFirst{};

  LikenessTable() {
    std::array<Softened, kSymbolCount> soft{};
    for (std::size_t k = 0; k < soft.size(); ++k) soft[k] = Soften(kSymbolRows[k]);
    for (std::size_t a = 0; a < soft.size(); ++a) {
      for (std::size_t b = 0; b < soft.size(); ++b) {
        if (a == b) continue;
        const int overlap = Overlap(soft[a], soft[b]);
        const bool family = kFamilies[a] != kNoFamily && kFamilies[a] == kFamilies[b];
        alike[a][b] = family || overlap >= kLookAlikeOverlap ||
                      LiesInside(kSymbolRows[a], soft[a], kSymbolRows[b], soft[b]) ||
                      LiesInside(kSymbolRows[b], soft[b], kSymbolRows[a], soft[a]);
        cost[a][b] = overlap + (alike[a][b] ? kLookAlikeCost : 0);
      }
    }
    std::array<int, kSymbolCount> total{};
    for (std::size_t a = 0; a < cost.size(); ++a) total[a] = std::accumulate(cost[a].begin(), cost[a].end(), 0);
    std::iota(distinctFirst.begin(), distinctFirst.end(), 0);
    std::stable_sort(distinctFirst.begin(), distinctFirst.end(),
                     [&](int a, int b) { return total[Index(a)] < total[Index(b)]; });
  }
};

const LikenessTable& Table() {
  static const LikenessTable table;
  return table;
}

// The symbols of the movable entries: every entry but the one showing the blank.
struct Arrangement {
  std::vector<int> entries;            // in entry order
  std::array<int, kPaletteSize> symbol{};  // by entry
};

long long CostOfEntry(const EntryContacts& contacts, const Arrangement& arrangement, int entry, int symbol,
                      int skip) {
  const LikenessTable& table = Table();
  long long cost = 0;
  for (int other = 0; other < kPaletteSize; ++other) {
    if (other == entry || other == skip) continue;
    const long edges = contacts[Index(entry)][Index(other)];
    if (edges != 0)
      cost += static_cast<long long>(edges) * table.cost[Index(symbol)][Index(arrangement.symbol[Index(other)])];
  }
  return cost;
}

long TouchingEdges(const EntryContacts& contacts, int entry) {
  const auto& row = contacts[Index(entry)];
  return std::accumulate(row.begin(), row.end(), 0L);
}

// A first arrangement: the entries with the most contact first, each taking the free symbol
// least like those of its neighbours placed so far (on a tie, the one least like all others).
Arrangement GreedyStart(const EntryContacts& contacts, int blankEntry) {
  const LikenessTable& table = Table();
  Arrangement arrangement;
  for (int entry = 0; entry < kPaletteSize; ++entry)
    if (entry != blankEntry) arrangement.entries.push_back(entry);
  std::vector<int> order = arrangement.entries;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return TouchingEdges(contacts, a) > TouchingEdges(contacts, b);
  });
  std::array<bool, kSymbolCount> taken{};
  taken[kBlankSymbol] = true;
  std::array<bool, kPaletteSize> placed{};
  placed[Index(blankEntry)] = true;
  arrangement.symbol[Index(blankEntry)] = kBlankSymbol;
  for (const int entry : order) {
    int best = -1;
    long long bestCost = 0;
    for (const int symbol : table.distinctFirst) {
      if (taken[Index(symbol)]) continue;
      long long cost = 0;
      for (int other = 0; other < kPaletteSize; ++other)
        if (placed[Index(other)] && other != entry)
          cost += static_cast<long long>(contacts[Index(entry)][Index(other)]) *
                  table.cost[Index(symbol)][Index(arrangement.symbol[Index(other)])];
      if (best < 0 || cost < bestCost) {
        best = symbol;
        bestCost = cost;
      }
    }
    arrangement.symbol[Index(entry)] = best;
    taken[Index(best)] = true;
    placed[Index(entry)] = true;
  }
  return arrangement;
}

// Exchanges the symbols of two movable entries while that lowers the total likeness over the
// touching edges, in a fixed order, until no exchange does.
void ImproveBySwaps(const EntryContacts& contacts, Arrangement& arrangement) {
  bool improved = true;
  while (improved) {
    improved = false;
    for (std::size_t i = 0; i < arrangement.entries.size(); ++i) {
      for (std::size_t j = i + 1; j < arrangement.entries.size(); ++j) {
        const int a = arrangement.entries[i];
        const int b = arrangement.entries[j];
        const int symbolA = arrangement.symbol[Index(a)];
        const int symbolB = arrangement.symbol[Index(b)];
        const long long before = CostOfEntry(contacts, arrangement, a, symbolA, b) +
                                 CostOfEntry(contacts, arrangement, b, symbolB, a);
        const long long after = CostOfEntry(contacts, arrangement, a, symbolB, b) +
                                CostOfEntry(contacts, arrangement, b, symbolA, a);
        if (after < before) {
          std::swap(arrangement.symbol[Index(a)], arrangement.symbol[Index(b)]);
          improved = true;
        }
      }
    }
  }
}

// The likeness over all touching edges of an arrangement, each pair counted from both sides.
long long TotalCost(const EntryContacts& contacts, const Arrangement& arrangement) {
  long long cost = 0;
  for (const int entry : arrangement.entries)
    cost += CostOfEntry(contacts, arrangement, entry, arrangement.symbol[Index(entry)], -1);
  return cost;
}

// The edges an entry shares with neighbours showing a look-alike of its symbol.
long LookAlikeEdges(const EntryContacts& contacts, const Arrangement& arrangement, int entry) {
  const LikenessTable& table = Table();
  long edges = 0;
  for (const int other : arrangement.entries)
    if (table.alike[Index(arrangement.symbol[Index(entry)])][Index(arrangement.symbol[Index(other)])])
      edges += contacts[Index(entry)][Index(other)];
  return edges;
}

// Trials of EscapeLookAlikes at most: each costs a run of exchanges, about 0.4 ms when 32
// colours all touch.
constexpr int kEscapeTrials = 16;

// Exchanges can stop where no single one helps while look-alikes still touch. This takes the
// entries that touch look-alikes, most look-alike edges first, and tries giving each one every
// other movable entry's symbol and improving by exchanges from there, keeping a result that
// costs less in all, up to kEscapeTrials trials.
void EscapeLookAlikes(const EntryContacts& contacts, Arrangement& arrangement) {
  long long best = TotalCost(contacts, arrangement);
  const std::vector<int> entries = arrangement.entries;  // the same in every trial
  std::vector<std::pair<long, int>> stuck;                // look-alike edges, entry
  for (const int entry : entries) {
    const long edges = LookAlikeEdges(contacts, arrangement, entry);
    if (edges > 0) stuck.emplace_back(-edges, entry);
  }
  std::sort(stuck.begin(), stuck.end());
  int trials = 0;
  for (const auto& [edges, entry] : stuck) {
    for (const int other : entries) {
      if (other == entry) continue;
      if (trials++ == kEscapeTrials) return;
      Arrangement trial = arrangement;
      std::swap(trial.symbol[Index(entry)], trial.symbol[Index(other)]);
      ImproveBySwaps(contacts, trial);
      const long long cost = TotalCost(contacts, trial);
      if (cost < best) {
        best = cost;
        arrangement = std::move(trial);
      }
    }
  }
}

}  // namespace

EntryContacts CountContacts(const PictureModel& model) {
  EntryContacts contacts{};
  const CellGrid& grid = model.grid;
  const int columns = grid.Columns();
  const int rows = grid.Rows();
  if (model.lastColumn < 0 || model.lastRow < 0) return contacts;
  const std::uint8_t* cells = grid.Data();
  const auto count = [&](std::uint8_t a, std::uint8_t b) {
    const std::size_t ea = a & kColourIndexMask;
    const std::size_t eb = b & kColourIndexMask;
    if (ea != eb) {
      ++contacts[ea][eb];
      ++contacts[eb][ea];
    }
  };
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = cells + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
    for (int x = 0; x + 1 < columns; ++x) count(row[x], row[x + 1]);
    if (y + 1 < rows)
      for (int x = 0; x < columns; ++x) count(row[x], row[x + columns]);
  }
  return contacts;
}

int SymbolLikeness(int a, int b) { return Table().cost.at(Index(a)).at(Index(b)); }

bool LookAlike(int a, int b) {
  return Table().alike.at(Index(a)).at(Index(b));
}

double LookAlikeShare(const PictureModel& model, const SymbolAssignment& symbols) {
  const EntryContacts contacts = CountContacts(model);
  long all = 0;
  long alike = 0;
  for (int a = 0; a < kPaletteSize; ++a) {
    for (int b = a + 1; b < kPaletteSize; ++b) {
      const long edges = contacts[Index(a)][Index(b)];
      all += edges;
      if (LookAlike(symbols.SymbolNumber(a), symbols.SymbolNumber(b))) alike += edges;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(alike) / static_cast<double>(all);
}

void ChooseReadableSymbols(const PictureModel& model, SymbolAssignment& symbols) {
  const EntryContacts contacts = CountContacts(model);
  Arrangement arrangement = GreedyStart(contacts, symbols.EntryShowing(kBlankSymbol));
  ImproveBySwaps(contacts, arrangement);
  EscapeLookAlikes(contacts, arrangement);
  // Reach the arrangement by exchanges, as a stitcher's swaps would.
  for (const int entry : arrangement.entries) {
    const int wanted = arrangement.symbol[Index(entry)];
    if (symbols.SymbolNumber(entry) != wanted) symbols.Exchange(entry, symbols.EntryShowing(wanted));
  }
}

}  // namespace kanvik
