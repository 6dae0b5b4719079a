#include "scheme/outline.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>

#include "scheme/scheme_image.h"

namespace kanvik {

void FrameLines::Reset(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  sides_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
}

bool FrameLines::Has(int x, int y, std::uint8_t side) const {
  if (sides_.empty() || x < 0 || y < 0 || x >= columns_ || y >= rows_) return false;
  return (sides_[Index(x, y)] & side) != 0;
}

namespace {

// The rank of an area that is not framed: after every framed one.
constexpr int kUnframed = std::numeric_limits<int>::max();

static_assert(kColourIndexMask == 0x1F, "the word-wide masks below keep five bits a cell");

// Eight cells as a word, the first in the low byte, their flag bits cleared.
std::uint64_t EightEntries(const std::uint8_t* cells) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, cells, sizeof word);
  } else {
    for (int i = 7; i >= 0; --i) word = (word << 8) | cells[i];
  }
  return word & 0x1F1F1F1F1F1F1F1FULL;
}

// A bit for each of eight cells (bit i for cell i) whose entry differs in the two rows: the top
// bit of each byte of the difference plus 0x7F, gathered into eight bits by one multiplication.
std::uint64_t DifferBits(const std::uint8_t* a, const std::uint8_t* b) {
  const std::uint64_t differ = ((EightEntries(a) ^ EightEntries(b)) + 0x7F7F7F7F7F7F7F7FULL) & 0x8080808080808080ULL;
  return ((differ >> 7) * 0x0102040810204080ULL) >> 56;
}

// A bit for each of `count` (at most 64) columns where rows a and b hold the same entry.
std::uint64_t SameEntryBits(const std::uint8_t* a, const std::uint8_t* b, int count) {
  std::uint64_t bits = 0;
  int x = 0;
  for (; x + 8 <= count; x += 8) bits |= (~DifferBits(a + x, b + x) & 0xFF) << x;
  for (; x < count; ++x)
    if ((a[x] & kColourIndexMask) == (b[x] & kColourIndexMask)) bits |= std::uint64_t{1} << x;
  return bits;
}

// The number of bits set, without a library call where the target has no such instruction.
int CountBits(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ULL;
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
}

bool IsDownwards(FrameGlyph piece) { return piece == kEdgeLeft || piece == kEdgeRight; }

// Orders `items` stably by key(item), which lies in 0 to keys - 1; `starts` and `out` are work space.
template <typename Item, typename Key>
void CountingSort(std::vector<Item>& items, int keys, Key key, std::vector<int>& starts, std::vector<Item>& out) {
  starts.assign(static_cast<std::size_t>(keys) + 1, 0);
  for (const Item& item : items) ++starts[static_cast<std::size_t>(key(item)) + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  out.resize(items.size());
  for (const Item& item : items) out[static_cast<std::size_t>(starts[static_cast<std::size_t>(key(item))]++)] = item;
  items.swap(out);
}

}  // namespace

// Runs are found from a bit for each column where a run starts: eight neighbouring pairs at a
// time, a byte of the difference is nonzero where a new run starts.
void Outliner::FindRuns(const PictureModel& model) {
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  runs_.clear();
  areas_.clear();
  rowStart_.clear();
  rowWords_ = (columns + 63) / 64;
  startBits_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(rowWords_), 0);
  for (int y = 0; y < rows; ++y) {
    rowStart_.push_back(static_cast<int>(runs_.size()));
    const std::uint8_t* row = model.grid.Data() + static_cast<std::ptrdiff_t>(y) * columns;
    std::uint64_t* starts = startBits_.data() + static_cast<std::ptrdiff_t>(y) * rowWords_;
    starts[0] = 1;
    int x = 1;
    for (; x + 8 <= columns; x += 8) {
      const std::uint64_t bits = DifferBits(row + x, row + x - 1);
      starts[x / 64] |= bits << (x % 64);
      if (x % 64 > 56) starts[x / 64 + 1] |= bits >> (64 - x % 64);
    }
    for (; x < columns; ++x)
      if ((row[x] & kColourIndexMask) != (row[x - 1] & kColourIndexMask)) starts[x / 64] |= std::uint64_t{1} << (x % 64);
    int first = 0;
    for (int w = 0; w < rowWords_; ++w) {
      std::uint64_t bits = starts[w];
      if (w == 0) bits &= bits - 1;  // column 0 starts the first run
      for (; bits != 0; bits &= bits - 1) {
        const int next = 64 * w + std::countr_zero(bits);
        runs_.push_back({first, next - 1, row[first] & kColourIndexMask});
        areas_.push_back({next - first, first * rows + y});
        first = next;
      }
    }
    runs_.push_back({first, columns - 1, row[first] & kColourIndexMask});
    areas_.push_back({columns - first, first * rows + y});
  }
  rowStart_.push_back(static_cast<int>(runs_.size()));
}

int Outliner::Root(int run) {
  while (parent_[static_cast<std::size_t>(run)] != run) {
    const int up = parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(run)])];
    parent_[static_cast<std::size_t>(run)] = up;
    run = up;
  }
  return run;
}

// Joins the areas of two runs: the lower root becomes the root of both, holding their cells and
// the first cell the seed scan meets of either.
void Outliner::Join(int runA, int runB) {
  const int rootA = Root(runA);
  const int rootB = Root(runB);
  if (rootA == rootB) return;
  const int root = std::min(rootA, rootB);
  const int other = std::max(rootA, rootB);
  parent_[static_cast<std::size_t>(other)] = root;
  Area& area = areas_[static_cast<std::size_t>(root)];
  const Area& joined = areas_[static_cast<std::size_t>(other)];
  area.cells += joined.cells;
  area.firstCell = std::min(area.firstCell, joined.firstCell);
}

// Calls meet(above, below, first, last) for each pair of runs of rows y - 1 and y that touch,
// from left to right, with the columns they share. Both rows' runs cover every column, so the
// two runs of each step overlap.
template <typename Meet>
void Outliner::WalkRows(int y, Meet meet) const {
  int above = rowStart_[static_cast<std::size_t>(y) - 1];
  int below = rowStart_[static_cast<std::size_t>(y)];
  const int aboveEnd = below;
  const int belowEnd = rowStart_[static_cast<std::size_t>(y) + 1];
  while (above < aboveEnd && below < belowEnd) {
    const Run& a = runs_[static_cast<std::size_t>(above)];
    const Run& b = runs_[static_cast<std::size_t>(below)];
    meet(above, below, std::max(a.first, b.first), std::min(a.last, b.last));
    const int aLast = a.last;
    const int bLast = b.last;
    above += aLast <= bLast ? 1 : 0;
    below += bLast <= aLast ? 1 : 0;
  }
}


// Runs of one entry that touch across neighbouring rows belong to one area: a union-find with
// the lowest run of each area as its root. Touching runs are found a word of columns at a time:
// a pair is joined once, at the first column of each stretch where the two rows agree and
// neither row starts a new run.
void Outliner::JoinAreas(const PictureModel& model) {
  parent_.resize(runs_.size());
  std::iota(parent_.begin(), parent_.end(), 0);
  const int columns = model.lastColumn + 1;
  for (int y = 1; y <= model.lastRow; ++y) {
    const std::uint8_t* rowAbove = model.grid.Data() + static_cast<std::ptrdiff_t>(y - 1) * columns;
    const std::uint8_t* rowBelow = rowAbove + columns;
    const std::uint64_t* startsAbove = startBits_.data() + static_cast<std::ptrdiff_t>(y - 1) * rowWords_;
    const std::uint64_t* startsBelow = startsAbove + rowWords_;
    int runAbove = rowStart_[static_cast<std::size_t>(y) - 1] - 1;  // the run before this word's first
    int runBelow = rowStart_[static_cast<std::size_t>(y)] - 1;
    std::uint64_t sameBefore = 0;  // the last column of the word before
    for (int w = 0; w < rowWords_; ++w) {
      const int at = 64 * w;
      const std::uint64_t same = SameEntryBits(rowAbove + at, rowBelow + at, std::min(64, columns - at));
      const std::uint64_t starts = startsAbove[w] | startsBelow[w];
      for (std::uint64_t joins = same & ~(((same << 1) | sameBefore) & ~starts); joins != 0; joins &= joins - 1) {
        const int bit = std::countr_zero(joins);
        const std::uint64_t upTo = bit == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << bit) - 1;
        Join(runAbove + CountBits(startsAbove[w] & upTo), runBelow + CountBits(startsBelow[w] & upTo));
      }
      runAbove += CountBits(startsAbove[w]);
      runBelow += CountBits(startsBelow[w]);
      sameBefore = same >> 63;
    }
  }
}

// Numbers the framed areas in the order the column-by-column seed
// scan meets them: by their first cell's column, then row.
int Outliner::RankFramedAreas(int columns, int threshold) {
  const int rows = static_cast<int>(rowStart_.size()) - 1;
  framed_.clear();
  for (std::size_t r = 0; r < runs_.size(); ++r)
    if (parent_[r] == static_cast<int>(r) && areas_[r].cells > threshold) framed_.push_back(static_cast<int>(r));
  if (framed_.empty()) return 0;
  const auto firstCell = [this](int root) { return areas_[static_cast<std::size_t>(root)].firstCell; };
  CountingSort(framed_, rows, [&](int root) { return firstCell(root) % rows; }, bucketStart_, sortBuffer_);
  CountingSort(framed_, columns, [&](int root) { return firstCell(root) / rows; }, bucketStart_, sortBuffer_);
  rootRank_.assign(runs_.size(), kUnframed);
  for (std::size_t i = 0; i < framed_.size(); ++i) rootRank_[static_cast<std::size_t>(framed_[i])] = static_cast<int>(i);
  runRank_.resize(runs_.size());
  for (std::size_t r = 0; r < runs_.size(); ++r)
    runRank_[r] = rootRank_[static_cast<std::size_t>(Root(static_cast<int>(r)))];
  return static_cast<int>(framed_.size());
}

// An edge between the areas of two runs is drawn by the one framed first, with its own piece;
// by neither when neither is framed.
void Outliner::AddEdge(int runA, int runB, const Edge& ifA, const Edge& ifB, std::size_t joinable) {
  const int rankA = runRank_[static_cast<std::size_t>(runA)];
  const int rankB = runRank_[static_cast<std::size_t>(runB)];
  if (std::min(rankA, rankB) == kUnframed) return;
  const int rank = std::min(rankA, rankB);
  const Edge& edge = rankA < rankB ? ifA : ifB;
  // The edge continues the stretch at `joinable` when the same area draws both with one piece.
  if (joinable < pending_.size()) {
    Pending& before = pending_[joinable];
    const bool down = IsDownwards(edge.piece);
    if (before.rank == rank && before.edge.piece == edge.piece &&
        (down ? before.edge.x == edge.x && before.edge.y + before.edge.count == edge.y
              : before.edge.y == edge.y && before.edge.x + before.edge.count == edge.x)) {
      before.edge.count += edge.count;
      return;
    }
  }
  pending_.push_back({rank, edge});
}

// Every edge to draw in reading order (each row's upper edges, then its side edges), neighbours
// of one piece drawn by one area joined into stretches, grouped by the area that draws them.
void Outliner::CollectEdges(int framed, int columns) {
  pending_.clear();
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  // The side stretch that ended on the row above at each column between cells, if any.
  sideAt_.assign(static_cast<std::size_t>(columns), kNone);
  for (int y = 0; y + 1 < static_cast<int>(rowStart_.size()); ++y) {
    if (y > 0) {
      std::size_t last = kNone;
      WalkRows(y, [&](int above, int below, int first, int lastColumn) {
        if (runs_[static_cast<std::size_t>(above)].entry == runs_[static_cast<std::size_t>(below)].entry) return;
        const int count = lastColumn - first + 1;
        AddEdge(above, below, {first, y - 1, count, kEdgeLower}, {first, y, count, kEdgeUpper}, last);
        last = pending_.empty() ? kNone : pending_.size() - 1;
      });
    }
    for (int r = rowStart_[static_cast<std::size_t>(y)] + 1; r < rowStart_[static_cast<std::size_t>(y) + 1]; ++r) {
      const int first = runs_[static_cast<std::size_t>(r)].first;
      std::size_t& side = sideAt_[static_cast<std::size_t>(first)];
      const std::size_t before = pending_.size();
      AddEdge(r - 1, r, {first - 1, y, 1, kEdgeRight}, {first, y, 1, kEdgeLeft}, side);
      if (pending_.size() > before) side = before;
    }
  }
  CountingSort(pending_, framed, [](const Pending& p) { return p.rank; }, edgeStart_, pendingBuffer_);
  // After the sort each start has moved on to the next area's; shift them back.
  edgeStart_.insert(edgeStart_.begin(), 0);
}

// Draws a stretch of one piece: each of the piece's ink rectangles, which joins its neighbours'
// into one where it is as tall (or wide) as the pitch or more.
void Outliner::DrawStretch(const Edge& stretch, MonoImage& scheme) const {
  const bool down = IsDownwards(stretch.piece);
  const int px = kCellPitch * stretch.x;
  const int py = kCellPitch * stretch.y;
  for (const Rect& ink : pieceInk_[static_cast<std::size_t>(stretch.piece)]) {
    const int span = down ? ink.height : ink.width;
    if (span >= kCellPitch) {
      const int length = kCellPitch * (stretch.count - 1) + span;
      Blacken(scheme, down ? Rect{px + ink.x, py + ink.y, ink.width, length}
                           : Rect{px + ink.x, py + ink.y, length, ink.height});
      continue;
    }
    for (int k = 0; k < stretch.count; ++k)
      Blacken(scheme, down ? Rect{px + ink.x, py + kCellPitch * k + ink.y, ink.width, ink.height}
                           : Rect{px + kCellPitch * k + ink.x, py + ink.y, ink.width, ink.height});
  }
}

// Draws one area's stretches, records their edges in `frames`, and returns the scheme pixels
// of the cells that drew a piece (each cell's piece reaching kFrameSize pixels).
Rect Outliner::DrawArea(int area, MonoImage& scheme, FrameLines& frames) {
  int left = scheme.Width();
  int top = scheme.Height();
  int right = 0;
  int bottom = 0;
  const auto from = static_cast<std::size_t>(edgeStart_[static_cast<std::size_t>(area)]);
  const auto to = static_cast<std::size_t>(edgeStart_[static_cast<std::size_t>(area) + 1]);
  for (std::size_t i = from; i < to; ++i) {
    const Edge& e = pending_[i].edge;
    const bool down = IsDownwards(e.piece);
    const int lastX = down ? e.x : e.x + e.count - 1;
    const int lastY = down ? e.y + e.count - 1 : e.y;
    left = std::min(left, kCellPitch * e.x);
    top = std::min(top, kCellPitch * e.y);
    right = std::max(right, std::min(kCellPitch * lastX + kFrameSize, scheme.Width()));
    bottom = std::max(bottom, std::min(kCellPitch * lastY + kFrameSize, scheme.Height()));
    for (int k = 0; k < e.count; ++k) {
      if (down) {
        frames.Add(e.piece == kEdgeLeft ? e.x : e.x + 1, e.y + k, FrameLines::kLeft);
      } else {
        frames.Add(e.x + k, e.piece == kEdgeUpper ? e.y : e.y + 1, FrameLines::kTop);
      }
    }
    DrawStretch(e, scheme);
  }
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

// True when each side piece draws the very pixels its neighbour's opposite piece would (the
// left piece's one line is the right piece's a cell further left, and the upper piece is the
// lower one a cell further up): then which of two areas draws a line changes nothing.
bool Outliner::PiecesShareTheirLines() const {
  const auto shifted = [](std::vector<Rect> rects, int dx, int dy) {
    for (Rect& rect : rects) {
      rect.x += dx;
      rect.y += dy;
    }
    return rects;
  };
  return pieceInk_[kEdgeLeft].size() == 1 &&
         shifted(pieceInk_[kEdgeLeft], kCellPitch, 0) == pieceInk_[kEdgeRight] &&
         shifted(pieceInk_[kEdgeUpper], 0, kCellPitch) == pieceInk_[kEdgeLower];
}

// Marks the runs of framed areas and returns the number of framed areas. A run's parent is
// never a later run (a root is its area's lowest run), so one pass from the first run on finds
// each parent already marked.
int Outliner::MarkFramedRuns(int threshold) {
  framedRun_.resize(runs_.size());
  int framed = 0;
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    const auto parent = static_cast<std::size_t>(parent_[r]);
    if (parent != r) {
      framedRun_[r] = framedRun_[parent];
      continue;
    }
    framedRun_[r] = areas_[r].cells > threshold ? 1 : 0;
    framed += framedRun_[r];
  }
  return framed;
}

namespace {

// Clears the bits of pixels from to to - 1 in one row of bits.
void ClearPixels(std::vector<std::uint8_t>& row, int from, int to) {
  for (int x = from; x < to; ++x)
    row[static_cast<std::size_t>(x) >> 3] &= static_cast<std::uint8_t>(~(0x80U >> (x & 7)));
}

// Keeps in one scheme row only the bits of keep's words at `words` (indices of four bytes).
void KeepBits(std::uint8_t* pixels, const std::uint8_t* keep, const std::vector<std::size_t>& words) {
  for (const std::size_t word : words) {
    std::uint32_t bits = 0;
    std::uint32_t mask = 0;
    std::memcpy(&bits, pixels + 4 * word, sizeof bits);
    std::memcpy(&mask, keep + 4 * word, sizeof mask);
    bits &= mask;
    std::memcpy(pixels + 4 * word, &bits, sizeof bits);
  }
}

}  // namespace

// Draws every line between a framed area and another in one sweep down the scheme, cell row by
// cell row: the upper lines as stretches, the side lines of the whole cell row gathered into one
// row of bits and laid over the scheme rows they cross, a word of 32 pixels at a time, only
// where that row of bits has ink.
void Outliner::SweepLines(MonoImage& scheme, FrameLines& frames) {
  const Rect side = pieceInk_[kEdgeLeft].front();
  const int rows = static_cast<int>(rowStart_.size()) - 1;
  keepBits_.assign(scheme.Stride(), 0xFF);
  for (int y = 0; y < rows; ++y) {
    if (y > 0) {
      WalkRows(y, [&](int above, int below, int first, int last) {
        if (runs_[static_cast<std::size_t>(above)].entry == runs_[static_cast<std::size_t>(below)].entry) return;
        if ((framedRun_[static_cast<std::size_t>(above)] | framedRun_[static_cast<std::size_t>(below)]) == 0) return;
        for (int x = first; x <= last; ++x) frames.Add(x, y, FrameLines::kTop);
        DrawStretch({first, y, last - first + 1, kEdgeUpper}, scheme);
      });
    }
    keepWords_.clear();
    for (int r = rowStart_[static_cast<std::size_t>(y)] + 1; r < rowStart_[static_cast<std::size_t>(y) + 1]; ++r) {
      if ((framedRun_[static_cast<std::size_t>(r) - 1] | framedRun_[static_cast<std::size_t>(r)]) == 0) continue;
      const int first = runs_[static_cast<std::size_t>(r)].first;
      frames.Add(first, y, FrameLines::kLeft);
      const int from = std::max(kCellPitch * first + side.x, 0);
      const int to = std::min(kCellPitch * first + side.x + side.width, scheme.Width());
      if (from >= to) continue;
      ClearPixels(keepBits_, from, to);
      // Lines come left to right, so a word already listed is the last one.
      for (auto word = static_cast<std::size_t>(from >> 5); word <= static_cast<std::size_t>((to - 1) >> 5); ++word)
        if (keepWords_.empty() || keepWords_.back() != word) keepWords_.push_back(word);
    }
    const int top = std::max(kCellPitch * y + side.y, 0);
    const int bottom = std::min(kCellPitch * y + side.y + side.height, scheme.Height());
    for (int py = top; py < bottom; ++py) KeepBits(scheme.Row(py), keepBits_.data(), keepWords_);
    for (const std::size_t word : keepWords_)
      std::fill_n(keepBits_.begin() + static_cast<std::ptrdiff_t>(4 * word), 4, std::uint8_t{0xFF});
  }
}

int Outliner::FrameAreas(const PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme, int threshold,
                         const Hooks& hooks, FrameLines& frames) {
  for (const FrameGlyph piece : {kEdgeLeft, kEdgeUpper, kEdgeRight, kEdgeLower})
    pieceInk_[static_cast<std::size_t>(piece)] = InkRects(glyphs.Frame(piece));
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  frames.Reset(std::max(columns, 0), std::max(rows, 0));
  if (columns <= 0 || rows <= 0) return 0;
  FindRuns(model);
  JoinAreas(model);
  if (!hooks.framing && !hooks.framed && PiecesShareTheirLines()) {
    const int framed = MarkFramedRuns(threshold);
    if (framed > 0) SweepLines(scheme, frames);
    return framed;
  }
  const int framed = RankFramedAreas(columns, threshold);
  if (framed == 0) return 0;
  CollectEdges(framed, columns);
  for (int area = 0; area < framed; ++area) {
    if (hooks.framing) hooks.framing();
    const Rect changed = DrawArea(area, scheme, frames);
    if (hooks.framed) hooks.framed(changed);
  }
  return framed;
}

}  // namespace kanvik
