#include "scheme/outline.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>

#include "scheme/avx512.h"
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

// A bit for each of `count` (at most 64) columns from `at` where a run starts: column 0, and
// every column whose entry differs from the one before. Built in a register, eight columns at
// a time.
std::uint64_t RunStartBits(const std::uint8_t* row, int at, int count) {
  std::uint64_t bits = at == 0 ? 1 : 0;
  int x = at == 0 ? 1 : 0;
  const std::uint8_t* cells = row + at;
  for (; x + 8 <= count; x += 8) bits |= DifferBits(cells + x, cells + x - 1) << x;
  for (; x < count; ++x)
    if ((cells[x] & kColourIndexMask) != (cells[x - 1] & kColourIndexMask)) bits |= std::uint64_t{1} << x;
  return bits;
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

// Runs are found band by band from a bit for each column where a run starts, a word of 64
// columns at a time. A row whose cells are byte for byte those of the row above joins its band.
void Outliner::FindRuns(const PictureModel& model) {
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  runs_.clear();
  areas_.clear();
  bandStart_.clear();
  bandTop_.clear();
  rowWords_ = (columns + 63) / 64;
  startBits_.clear();
  const auto rowOf = [&](int y) { return model.grid.Data() + static_cast<std::ptrdiff_t>(y) * columns; };
  for (int top = 0; top < rows;) {
    int bottom = top + 1;
    while (bottom < rows && std::memcmp(rowOf(bottom), rowOf(top), static_cast<std::size_t>(columns)) == 0) ++bottom;
    const int height = bottom - top;
    bandStart_.push_back(static_cast<int>(runs_.size()));
    bandTop_.push_back(top);
    const std::uint8_t* row = rowOf(top);
    int first = 0;
    for (int w = 0; w < rowWords_; ++w) {
      std::uint64_t bits = RunStartBits(row, 64 * w, std::min(64, columns - 64 * w));
      startBits_.push_back(bits);
      if (w == 0) bits &= bits - 1;  // column 0 starts the first run
      for (; bits != 0; bits &= bits - 1) {
        const int next = 64 * w + std::countr_zero(bits);
        runs_.push_back({first, next - 1, row[first] & kColourIndexMask});
        areas_.push_back({(next - first) * height, first * rows + top});
        first = next;
      }
    }
    runs_.push_back({first, columns - 1, row[first] & kColourIndexMask});
    areas_.push_back({(columns - first) * height, first * rows + top});
    top = bottom;
  }
  bandStart_.push_back(static_cast<int>(runs_.size()));
  bandTop_.push_back(rows);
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

// Calls meet(above, below, first, last) for each pair of runs of bands `band` - 1 and `band` that touch,
// from left to right, with the columns they share. Both bands' runs cover every column, so the
// two runs of each step overlap.
template <typename Meet>
void Outliner::WalkBands(int band, Meet meet) const {
  int above = bandStart_[static_cast<std::size_t>(band) - 1];
  int below = bandStart_[static_cast<std::size_t>(band)];
  const int aboveEnd = below;
  const int belowEnd = bandStart_[static_cast<std::size_t>(band) + 1];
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


// Runs of one entry that touch across neighbouring bands belong to one area: a union-find with
// the lowest run of each area as its root. Touching runs are found a word of columns at a time:
// a pair is joined once, at the first column of each stretch where the two bands agree and
// neither starts a new run; the runs holding that column are met walking each band's runs
// forward, as the joins come left to right.
void Outliner::JoinAreas(const PictureModel& model) {
  parent_.resize(runs_.size());
  std::iota(parent_.begin(), parent_.end(), 0);
  const int columns = model.lastColumn + 1;
  for (std::size_t b = 1; b + 1 < bandTop_.size(); ++b) {
    const std::uint8_t* rowBelow = model.grid.Data() + static_cast<std::ptrdiff_t>(bandTop_[b]) * columns;
    const std::uint8_t* rowAbove = rowBelow - columns;  // as the band above's first row
    const std::uint64_t* startsBelow = startBits_.data() + static_cast<std::ptrdiff_t>(b) * rowWords_;
    const std::uint64_t* startsAbove = startsBelow - rowWords_;
    int runAbove = bandStart_[b - 1];
    int runBelow = bandStart_[b];
    std::uint64_t sameBefore = 0;  // the last column of the word before
    for (int w = 0; w < rowWords_; ++w) {
      const int at = 64 * w;
      const std::uint64_t same = SameEntryBits(rowAbove + at, rowBelow + at, std::min(64, columns - at));
      const std::uint64_t starts = startsAbove[w] | startsBelow[w];
      for (std::uint64_t joins = same & ~(((same << 1) | sameBefore) & ~starts); joins != 0; joins &= joins - 1) {
        const int column = at + std::countr_zero(joins);
        while (runs_[static_cast<std::size_t>(runAbove)].last < column) ++runAbove;
        while (runs_[static_cast<std::size_t>(runBelow)].last < column) ++runBelow;
        Join(runAbove, runBelow);
      }
      sameBefore = same >> 63;
    }
  }
}

// Numbers the framed areas in the order the column-by-column seed
// scan meets them: by their first cell's column, then row.
int Outliner::RankFramedAreas(int columns, int threshold) {
  const int rows = bandTop_.back();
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

// Every edge to draw in reading order (each band's upper edges, then its side edges), neighbours
// of one piece drawn by one area joined into stretches, grouped by the area that draws them.
void Outliner::CollectEdges(int framed, int columns) {
  pending_.clear();
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  // The side stretch that ended on the row above at each column between cells, if any.
  sideAt_.assign(static_cast<std::size_t>(columns), kNone);
  for (int b = 0; b + 1 < static_cast<int>(bandStart_.size()); ++b) {
    const int y = bandTop_[static_cast<std::size_t>(b)];
    const int height = bandTop_[static_cast<std::size_t>(b) + 1] - y;
    if (b > 0) {
      std::size_t last = kNone;
      WalkBands(b, [&](int above, int below, int first, int lastColumn) {
        if (runs_[static_cast<std::size_t>(above)].entry == runs_[static_cast<std::size_t>(below)].entry) return;
        const int count = lastColumn - first + 1;
        AddEdge(above, below, {first, y - 1, count, kEdgeLower}, {first, y, count, kEdgeUpper}, last);
        last = pending_.empty() ? kNone : pending_.size() - 1;
      });
    }
    for (int r = bandStart_[static_cast<std::size_t>(b)] + 1; r < bandStart_[static_cast<std::size_t>(b) + 1]; ++r) {
      const int first = runs_[static_cast<std::size_t>(r)].first;
      std::size_t& side = sideAt_[static_cast<std::size_t>(first)];
      const std::size_t before = pending_.size();
      AddEdge(r - 1, r, {first - 1, y, height, kEdgeRight}, {first, y, height, kEdgeLeft}, side);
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

// True when each side piece is one line that draws the very pixels its neighbour's opposite
// piece would (the left piece's line is the right piece's a cell further left, and the upper
// piece is the lower one a cell further up): then which of two areas draws a line changes
// nothing.
bool Outliner::PiecesShareTheirLines() const {
  const auto shifted = [](std::vector<Rect> rects, int dx, int dy) {
    for (Rect& rect : rects) {
      rect.x += dx;
      rect.y += dy;
    }
    return rects;
  };
  return pieceInk_[kEdgeLeft].size() == 1 && pieceInk_[kEdgeUpper].size() == 1 &&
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

// The side lines are laid over the scheme rows in chunks of 64 bytes (512 pixels).
constexpr std::size_t kChunkBytes = 64;

// Where one cell row's lines of one direction go: the scheme rows `top` to `bottom` - 1 keep
// only the bits of `keep` in the chunks listed (the last chunk of a row may be cut by its end).
struct LinesToLay {
  const std::uint8_t* keep;
  const std::vector<std::uint32_t>* chunks;
  int top;
  int bottom;
};

void LayLines(MonoImage& scheme, const LinesToLay& lines) {
  const std::size_t stride = scheme.Stride();
  for (int y = lines.top; y < lines.bottom; ++y) {
    std::uint8_t* row = scheme.Row(y);
    for (const std::uint32_t chunk : *lines.chunks) {
      const std::size_t from = kChunkBytes * chunk;
      AndBytes(row + from, lines.keep + from, std::min(kChunkBytes, stride - from));
    }
  }
}

#if KANVIK_SCHEME_AVX512
// A chunk a register, the one cut by the row's end through a byte mask.
KANVIK_AVX512_TARGET void LayLinesAvx512(MonoImage& scheme, const LinesToLay& lines) {
  const std::size_t stride = scheme.Stride();
  const std::size_t lastChunk = (stride - 1) / kChunkBytes;
  const std::size_t lastBytes = stride - kChunkBytes * lastChunk;
  const __mmask64 lastMask = lastBytes == kChunkBytes ? ~__mmask64{0} : (__mmask64{1} << lastBytes) - 1;
  for (int y = lines.top; y < lines.bottom; ++y) {
    std::uint8_t* row = scheme.Row(y);
    for (const std::uint32_t chunk : *lines.chunks) {
      const std::size_t from = kChunkBytes * chunk;
      const __m512i keep = _mm512_loadu_si512(lines.keep + from);
      // Masked stores are slow on some processors: only the cut chunk takes one.
      if (chunk == lastChunk) {
        _mm512_mask_storeu_epi8(row + from, lastMask, _mm512_and_si512(_mm512_maskz_loadu_epi8(lastMask, row + from), keep));
      } else {
        _mm512_storeu_si512(row + from, _mm512_and_si512(_mm512_loadu_si512(row + from), keep));
      }
    }
  }
}
#endif

void LayLines(MonoImage& scheme, const LinesToLay& lines, SchemeLoop loop) {
#if KANVIK_SCHEME_AVX512
  if (loop == SchemeLoop::Fastest && HasSimdSchemeLoop()) {
    LayLinesAvx512(scheme, lines);
    return;
  }
#endif
  static_cast<void>(loop);
  LayLines(scheme, lines);
}

}  // namespace

// Blackens pixels `from` to `to` - 1 of one row of the lines' bits (its pixels past the
// scheme's width change nothing) and lists the chunks they lie in, which come left to right.
void Outliner::AddLine(int row, int from, int to, std::vector<std::uint32_t>& chunks) {
  from = std::max(from, 0);
  to = std::min(to, lineWidth_);
  if (from >= to) return;
  if (to - from == 1) {
    lineBits_.Row(row)[from >> 3] &= static_cast<std::uint8_t>(~(0x80U >> (from & 7)));
  } else {
    Blacken(lineBits_, {from, row, to - from, 1});
  }
  for (auto chunk = static_cast<std::uint32_t>(from >> 9); chunk <= static_cast<std::uint32_t>((to - 1) >> 9); ++chunk)
    if (chunks.empty() || chunks.back() != chunk) chunks.push_back(chunk);
}

// Makes the listed chunks of one row of the lines' bits white again, and empties the list.
void Outliner::ClearLines(int row, std::vector<std::uint32_t>& chunks) {
  for (const std::uint32_t chunk : chunks)
    std::fill_n(lineBits_.Row(row) + kChunkBytes * chunk, kChunkBytes, std::uint8_t{0xFF});
  chunks.clear();
}

// Gathers the lines of band b, each into a row of bits: its side lines, the same on each of
// its rows, with the columns they go before, and its upper lines, recorded as they are met.
void Outliner::GatherLines(int b, FrameLines& frames) {
  ClearLines(kSideRow, sideChunks_);
  ClearLines(kUpperRow, upperChunks_);
  sideColumns_.clear();
  const Rect side = pieceInk_[kEdgeLeft].front();
  for (int r = bandStart_[static_cast<std::size_t>(b)] + 1; r < bandStart_[static_cast<std::size_t>(b) + 1]; ++r) {
    if ((framedRun_[static_cast<std::size_t>(r) - 1] | framedRun_[static_cast<std::size_t>(r)]) == 0) continue;
    const int first = runs_[static_cast<std::size_t>(r)].first;
    sideColumns_.push_back(first);
    AddLine(kSideRow, kCellPitch * first + side.x, kCellPitch * first + side.x + side.width, sideChunks_);
  }
  if (b == 0) return;
  const int y = bandTop_[static_cast<std::size_t>(b)];
  const Rect upper = pieceInk_[kEdgeUpper].front();
  // Neighbouring upper lines are gathered into stretches of cells first.
  int first = 0;
  int count = 0;
  const auto addStretch = [&] {
    if (count == 0) return;
    // A line as wide as the pitch or more joins its neighbours' into one.
    if (upper.width >= kCellPitch) {
      AddLine(kUpperRow, kCellPitch * first + upper.x, kCellPitch * (first + count - 1) + upper.x + upper.width,
              upperChunks_);
      return;
    }
    for (int x = first; x < first + count; ++x)
      AddLine(kUpperRow, kCellPitch * x + upper.x, kCellPitch * x + upper.x + upper.width, upperChunks_);
  };
  WalkBands(b, [&](int above, int below, int from, int last) {
    if (runs_[static_cast<std::size_t>(above)].entry == runs_[static_cast<std::size_t>(below)].entry) return;
    if ((framedRun_[static_cast<std::size_t>(above)] | framedRun_[static_cast<std::size_t>(below)]) == 0) return;
    frames.AddAlong(from, y, last - from + 1, FrameLines::kTop);
    if (count > 0 && first + count == from) {
      count += last - from + 1;
      return;
    }
    addStretch();
    first = from;
    count = last - from + 1;
  });
  addStretch();
}

void Outliner::BeginSweep(const MonoImage& scheme) {
  // Whole chunks, so that the last one of a scheme row reads no further than the buffer, and
  // one more, as DrawScheme's ink wants.
  lineWidth_ = scheme.Width();
  const auto width = static_cast<int>(((scheme.Stride() + kChunkBytes - 1) / kChunkBytes + 1) * kChunkBytes * 8);
  if (lineBits_.Width() != width) lineBits_ = MonoImage(width, 3);
  lineBits_.FillWhite();
  sideChunks_.clear();
  upperChunks_.clear();
  sideColumns_.clear();
  sweepBand_ = -1;
}

// Draws every line between a framed area and another in one sweep down the scheme, cell row by
// cell row: a band's lines are gathered at its first row, and laid over the scheme rows they
// cross, 64 bytes at a time, only where they have ink.
void Outliner::SweepLines(MonoImage& scheme, FrameLines& frames, SchemeLoop loop) {
  const Rect side = pieceInk_[kEdgeLeft].front();
  const Rect upper = pieceInk_[kEdgeUpper].front();
  const auto layOver = [&](int row, const std::vector<std::uint32_t>& chunks, int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, scheme.Height());
    if (!chunks.empty() && top < bottom) LayLines(scheme, {lineBits_.Row(row), &chunks, top, bottom}, loop);
  };
  for (int y = 0; y < bandTop_.back(); ++y) {
    const bool bandTop = y == bandTop_[static_cast<std::size_t>(sweepBand_) + 1];
    if (bandTop) GatherLines(++sweepBand_, frames);
    frames.AddAt(sideColumns_, y, FrameLines::kLeft);
    layOver(kSideRow, sideChunks_, kCellPitch * y + side.y, kCellPitch * y + side.y + side.height);
    if (bandTop) layOver(kUpperRow, upperChunks_, kCellPitch * y + upper.y, kCellPitch * y + upper.y + upper.height);
  }
}

// True when the side lines cross the pixel rows of their cell row and the first of the next,
// and the upper lines lie on their cell row's first pixel row, as the frame pieces do: then
// each cell row's lines are DrawScheme's ink for its own rows and the next one's first.
bool Outliner::LinesAreCellRowInk() const {
  const Rect side = pieceInk_[kEdgeLeft].front();
  const Rect upper = pieceInk_[kEdgeUpper].front();
  return side.y == 0 && side.height == kCellPitch + 1 && upper.y == 0 && upper.height == 1;
}

// The ink of cell row y: its band's side lines on every pixel row, and on the first also the
// side lines of the cell row above (its twelfth row) and the band's upper lines.
void Outliner::InkOfCellRow(int y, FrameLines& frames, CellRowInk& ink) {
  std::uint8_t* joined = lineBits_.Row(kJoinedRow);
  const std::size_t bytes = lineBits_.Stride();
  const std::uint8_t* first = sideChunks_.empty() ? nullptr : lineBits_.Row(kSideRow);
  if (y == bandTop_[static_cast<std::size_t>(sweepBand_) + 1]) {
    const bool above = first != nullptr;
    if (above) std::memcpy(joined, first, bytes);
    GatherLines(++sweepBand_, frames);
    first = above ? joined : nullptr;
    for (const auto& [row, chunks] : {std::pair{kSideRow, &sideChunks_}, std::pair{kUpperRow, &upperChunks_}}) {
      if (chunks->empty()) continue;
      if (first == nullptr) {
        std::memcpy(joined, lineBits_.Row(row), bytes);
      } else {
        AndBytes(joined, lineBits_.Row(row), bytes);
      }
      first = joined;
    }
  }
  frames.AddAt(sideColumns_, y, FrameLines::kLeft);
  ink.fill(sideChunks_.empty() ? nullptr : lineBits_.Row(kSideRow));
  ink[0] = first;
}

// The edge pieces' ink and the frames emptied to the grid's size; false for a grid without cells.
bool Outliner::StartPass(const PictureModel& model, const GlyphSet& glyphs, FrameLines& frames) {
  for (const FrameGlyph piece : {kEdgeLeft, kEdgeUpper, kEdgeRight, kEdgeLower})
    pieceInk_[static_cast<std::size_t>(piece)] = InkRects(glyphs.Frame(piece));
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  frames.Reset(std::max(columns, 0), std::max(rows, 0));
  return columns > 0 && rows > 0;
}

int Outliner::FrameAreas(const PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme, int threshold,
                         const Hooks& hooks, FrameLines& frames, SchemeLoop loop) {
  if (!StartPass(model, glyphs, frames)) return 0;
  FindRuns(model);
  JoinAreas(model);
  if (!hooks.framing && !hooks.framed && PiecesShareTheirLines()) {
    const int framed = MarkFramedRuns(threshold);
    if (framed > 0) {
      BeginSweep(scheme);
      SweepLines(scheme, frames, loop);
    }
    return framed;
  }
  const int framed = RankFramedAreas(model.lastColumn + 1, threshold);
  if (framed == 0) return 0;
  CollectEdges(framed, model.lastColumn + 1);
  for (int area = 0; area < framed; ++area) {
    if (hooks.framing) hooks.framing();
    const Rect changed = DrawArea(area, scheme, frames);
    if (hooks.framed) hooks.framed(changed);
  }
  return framed;
}

int Outliner::DrawAndFrame(const PictureModel& model, const SymbolAssignment& symbols, const GlyphSet& glyphs,
                           MonoImage& scheme, int threshold, FrameLines& frames, SchemeLoop loop) {
  const bool cellRowInk = StartPass(model, glyphs, frames) && PiecesShareTheirLines() && LinesAreCellRowInk() &&
                          scheme.Width() == kCellPitch * (model.lastColumn + 1) &&
                          scheme.Height() == kCellPitch * (model.lastRow + 1);
  if (!cellRowInk) {
    DrawScheme(model, symbols, glyphs, scheme, loop);
    return FrameAreas(model, glyphs, scheme, threshold, {}, frames, loop);
  }
  FindRuns(model);
  JoinAreas(model);
  const int framed = MarkFramedRuns(threshold);
  if (framed == 0) {
    DrawScheme(model, symbols, glyphs, scheme, loop);
    return 0;
  }
  BeginSweep(scheme);
  DrawScheme(model, symbols, glyphs, scheme, loop, [this, &frames](int y, CellRowInk& ink) { InkOfCellRow(y, frames, ink); });
  return framed;
}

}  // namespace kanvik
