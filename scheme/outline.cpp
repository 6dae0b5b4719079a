#include "scheme/outline.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>

#include "scheme/scheme_image.h"

namespace kanvik {

void ClearFlags(PictureModel& model) {
  std::uint8_t* cells = model.grid.Data();
  for (std::size_t i = 0; i < model.grid.Size(); ++i) cells[i] &= kColourIndexMask;
}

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

bool IsDownwards(FrameGlyph piece) { return piece == kEdgeLeft || piece == kEdgeRight; }

}  // namespace

void Outliner::FindRuns(const PictureModel& model) {
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  runs_.clear();
  rowStart_.clear();
  for (int y = 0; y < rows; ++y) {
    rowStart_.push_back(static_cast<int>(runs_.size()));
    const std::uint8_t* row = model.grid.Data() + static_cast<std::ptrdiff_t>(y) * columns;
    int first = 0;
    const auto endRunBefore = [&](int x) {
      runs_.push_back({first, x - 1, y, row[first] & kColourIndexMask});
      first = x;
    };
    int x = 1;
    // Eight neighbouring pairs at a time: a byte of the difference is nonzero (its top bit set
    // after adding 0x7F, as entries are below 32) where a new run starts.
    for (; x + 8 <= columns; x += 8) {
      std::uint64_t starts =
          ((EightEntries(row + x) ^ EightEntries(row + x - 1)) + 0x7F7F7F7F7F7F7F7FULL) & 0x8080808080808080ULL;
      for (; starts != 0; starts &= starts - 1) endRunBefore(x + std::countr_zero(starts) / 8);
    }
    for (; x < columns; ++x)
      if ((row[x] & kColourIndexMask) != (row[x - 1] & kColourIndexMask)) endRunBefore(x);
    endRunBefore(columns);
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

// Runs of one entry that touch across neighbouring rows belong to one area (a union-find with
// the lowest run as each area's root); where entries differ, the contact is kept as an edge.
void Outliner::JoinAreas() {
  parent_.resize(runs_.size());
  std::iota(parent_.begin(), parent_.end(), 0);
  contacts_.clear();
  for (std::size_t y = 1; y + 1 < rowStart_.size(); ++y) {
    int above = rowStart_[y - 1];
    int below = rowStart_[y];
    // Both rows' runs cover every column, so each step's two runs overlap.
    while (above < rowStart_[y] && below < rowStart_[y + 1]) {
      const Run& a = runs_[static_cast<std::size_t>(above)];
      const Run& b = runs_[static_cast<std::size_t>(below)];
      if (a.entry == b.entry) {
        const int rootA = Root(above);
        const int rootB = Root(below);
        parent_[static_cast<std::size_t>(std::max(rootA, rootB))] = std::min(rootA, rootB);
      } else {
        contacts_.push_back({above, below, std::max(a.first, b.first), std::min(a.last, b.last)});
      }
      const int aLast = a.last;
      const int bLast = b.last;
      above += aLast <= bLast ? 1 : 0;
      below += bLast <= aLast ? 1 : 0;
    }
  }
}

// Counts each area's cells and numbers the framed areas in the order the column-by-column seed
// scan meets them: by the first cell of their runs ordered by column, then row.
int Outliner::RankFramedAreas(int columns, int threshold) {
  cells_.assign(runs_.size(), 0);
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    const int root = Root(static_cast<int>(r));
    parent_[r] = root;
    cells_[static_cast<std::size_t>(root)] += runs_[r].last - runs_[r].first + 1;
  }
  columnStart_.assign(static_cast<std::size_t>(columns) + 1, 0);
  for (const Run& run : runs_) ++columnStart_[static_cast<std::size_t>(run.first) + 1];
  std::partial_sum(columnStart_.begin(), columnStart_.end(), columnStart_.begin());
  byColumn_.resize(runs_.size());
  rank_.assign(columnStart_.begin(), columnStart_.end());  // as a cursor per column for now
  for (std::size_t r = 0; r < runs_.size(); ++r)
    byColumn_[static_cast<std::size_t>(rank_[static_cast<std::size_t>(runs_[r].first)]++)] = static_cast<int>(r);
  rank_.assign(runs_.size(), kUnframed);
  int framed = 0;
  for (const int r : byColumn_) {
    const auto root = static_cast<std::size_t>(parent_[static_cast<std::size_t>(r)]);
    if (cells_[root] > threshold && rank_[root] == kUnframed) rank_[root] = framed++;
  }
  return framed;
}

// An edge between the areas of two runs is drawn by the one framed first, with its own piece;
// by neither when neither is framed.
void Outliner::AddEdge(int runA, int runB, const Edge& ifA, const Edge& ifB) {
  const int rankA = rank_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(runA)])];
  const int rankB = rank_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(runB)])];
  if (std::min(rankA, rankB) == kUnframed) return;
  pending_.push_back(rankA < rankB ? Pending{rankA, ifA} : Pending{rankB, ifB});
}

// Every edge to draw, grouped by the area that draws it. Within an area the side edges come
// by column, then row, and the upper and lower ones by row, then column, so that neighbours
// join into one stretch.
void Outliner::CollectEdges(int framed) {
  pending_.clear();
  for (const int r : byColumn_) {
    const Run& run = runs_[static_cast<std::size_t>(r)];
    if (run.first == 0) continue;
    // The run before it in the row ends on the column to its left.
    AddEdge(r - 1, r, {run.first - 1, run.y, 1, kEdgeRight}, {run.first, run.y, 1, kEdgeLeft});
  }
  for (const Contact& c : contacts_) {
    const int count = c.last - c.first + 1;
    const int y = runs_[static_cast<std::size_t>(c.below)].y;
    AddEdge(c.above, c.below, {c.first, y - 1, count, kEdgeLower}, {c.first, y, count, kEdgeUpper});
  }
  edgeStart_.assign(static_cast<std::size_t>(framed) + 1, 0);
  for (const Pending& p : pending_) ++edgeStart_[static_cast<std::size_t>(p.rank) + 1];
  std::partial_sum(edgeStart_.begin(), edgeStart_.end(), edgeStart_.begin());
  edges_.resize(pending_.size());
  std::vector<int>& next = rank_;  // the ranks are not needed any more
  next.assign(edgeStart_.begin(), edgeStart_.end());
  for (const Pending& p : pending_) edges_[static_cast<std::size_t>(next[static_cast<std::size_t>(p.rank)]++)] = p.edge;
}

void Outliner::DrawEdge(const Edge& edge, MonoImage& scheme, FrameLines& frames) {
  const bool down = IsDownwards(edge.piece);
  const int px = kCellPitch * edge.x;
  const int py = kCellPitch * edge.y;
  // A piece's rectangle as tall (or wide) as the pitch or more joins its neighbours' into one.
  for (const Rect& ink : pieceInk_[static_cast<std::size_t>(edge.piece)]) {
    const int span = down ? ink.height : ink.width;
    if (span >= kCellPitch) {
      const int length = kCellPitch * (edge.count - 1) + span;
      Blacken(scheme, down ? Rect{px + ink.x, py + ink.y, ink.width, length}
                           : Rect{px + ink.x, py + ink.y, length, ink.height});
      continue;
    }
    for (int k = 0; k < edge.count; ++k)
      Blacken(scheme, down ? Rect{px + ink.x, py + kCellPitch * k + ink.y, ink.width, ink.height}
                           : Rect{px + kCellPitch * k + ink.x, py + ink.y, ink.width, ink.height});
  }
  for (int k = 0; k < edge.count; ++k) {
    if (down) {
      frames.Add(edge.piece == kEdgeLeft ? edge.x : edge.x + 1, edge.y + k, FrameLines::kLeft);
    } else {
      frames.Add(edge.x + k, edge.piece == kEdgeUpper ? edge.y : edge.y + 1, FrameLines::kTop);
    }
  }
}

// Draws one area's edges, neighbouring ones of a piece as one stretch, and returns the scheme
// pixels of the cells that drew a piece (each cell's piece reaching kFrameSize pixels).
Rect Outliner::DrawArea(int area, MonoImage& scheme, FrameLines& frames) {
  int left = scheme.Width();
  int top = scheme.Height();
  int right = 0;
  int bottom = 0;
  const auto draw = [&](const Edge& edge) {
    const bool down = IsDownwards(edge.piece);
    const int lastX = down ? edge.x : edge.x + edge.count - 1;
    const int lastY = down ? edge.y + edge.count - 1 : edge.y;
    left = std::min(left, kCellPitch * edge.x);
    top = std::min(top, kCellPitch * edge.y);
    right = std::max(right, std::min(kCellPitch * lastX + kFrameSize, scheme.Width()));
    bottom = std::max(bottom, std::min(kCellPitch * lastY + kFrameSize, scheme.Height()));
    DrawEdge(edge, scheme, frames);
  };
  const auto from = static_cast<std::size_t>(edgeStart_[static_cast<std::size_t>(area)]);
  const auto to = static_cast<std::size_t>(edgeStart_[static_cast<std::size_t>(area) + 1]);
  if (from == to) return {};
  Edge stretch = edges_[from];
  for (std::size_t i = from + 1; i < to; ++i) {
    const Edge& e = edges_[i];
    const bool down = IsDownwards(e.piece);
    const bool continues = e.piece == stretch.piece && (down ? e.x == stretch.x && e.y == stretch.y + stretch.count
                                                              : e.y == stretch.y && e.x == stretch.x + stretch.count);
    if (continues) {
      stretch.count += e.count;
    } else {
      draw(stretch);
      stretch = e;
    }
  }
  draw(stretch);
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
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
  JoinAreas();
  const int framed = RankFramedAreas(columns, threshold);
  CollectEdges(framed);
  for (int area = 0; area < framed; ++area) {
    if (hooks.framing) hooks.framing();
    const Rect changed = DrawArea(area, scheme, frames);
    if (hooks.framed) hooks.framed(changed);
  }
  return framed;
}

}  // namespace kanvik
