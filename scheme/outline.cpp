#include "scheme/outline.h"

#include <algorithm>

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

int Outliner::CountRegion(PictureModel& model, std::uint8_t b, int x, int y) {
  spans_.clear();
  if (x < 0 || y < 0 || x > model.lastColumn || y > model.lastRow) return 0;
  const int columns = model.lastColumn + 1;
  std::uint8_t* cells = model.grid.Data();
  const auto rowOf = [&](int row) { return cells + static_cast<std::ptrdiff_t>(row) * columns; };

  // Scan-line fill with an explicit stack of seeds, never one nested call per cell. Each seed
  // grows into the whole run of b cells around it; flagged cells never equal b (its flag bits
  // are clear), so each cell is marked once. Runs of b in the rows above and below give the
  // next seeds, one per run.
  int count = 0;
  seeds_.clear();
  seeds_.push_back({x, y});
  while (!seeds_.empty()) {
    const CellAt seed = seeds_.back();
    seeds_.pop_back();
    std::uint8_t* row = rowOf(seed.y);
    if (row[seed.x] != b) continue;
    int first = seed.x;
    while (first > 0 && row[first - 1] == b) --first;
    int last = seed.x;
    while (last < model.lastColumn && row[last + 1] == b) ++last;
    for (int cx = first; cx <= last; ++cx) row[cx] |= kRegionFlag;
    spans_.push_back({seed.y, first, last});
    count += last - first + 1;
    for (const int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny > model.lastRow) continue;
      const std::uint8_t* next = rowOf(ny);
      for (int cx = first; cx <= last; ++cx)
        if (next[cx] == b && (cx == first || next[cx - 1] != b)) seeds_.push_back({cx, ny});
    }
  }
  return count;
}

PixelRect Outliner::OutlineRegion(const PictureModel& model, MonoImage& scheme, FrameLines& frames) {
  const int columns = model.lastColumn + 1;
  const std::uint8_t* cells = model.grid.Data();
  // A side is drawn where the neighbour lies outside the area, unless the neighbour belongs
  // to an area framed earlier in the pass: that frame already drew the same shared line.
  const auto outside = [&](int cx, int cy) {
    const int index = cy * columns + cx;
    return (cells[index] & kRegionFlag) == 0 && framedCells_[static_cast<std::size_t>(index)] == 0;
  };
  int left = scheme.Width();
  int top = scheme.Height();
  int right = 0;
  int bottom = 0;
  for (const Span& span : spans_) {
    const int y = span.y;
    for (int x = span.first; x <= span.last; ++x) {
      const int px = kCellPitch * x;
      const int py = kCellPitch * y;
      bool drawn = false;
      // Each piece drawn is also kept as the cell edge it blackens.
      const auto edge = [&](FrameGlyph piece, int cx, int cy, std::uint8_t side) {
        edges_[static_cast<std::size_t>(piece)].AndOnto(scheme, px, py);
        frames.Add(cx, cy, side);
        drawn = true;
      };
      // Inside a run the left and right neighbours belong to the area; only its ends can differ.
      if (x == span.first && x > 0 && outside(x - 1, y)) edge(kEdgeLeft, x, y, FrameLines::kLeft);
      if (x == span.last && x < model.lastColumn && outside(x + 1, y)) edge(kEdgeRight, x + 1, y, FrameLines::kLeft);
      if (y > 0 && outside(x, y - 1)) edge(kEdgeUpper, x, y, FrameLines::kTop);
      if (y < model.lastRow && outside(x, y + 1)) edge(kEdgeLower, x, y + 1, FrameLines::kTop);
      if (!drawn) continue;
      left = std::min(left, px);
      top = std::min(top, py);
      right = std::max(right, std::min(px + kFrameSize, scheme.Width()));
      bottom = std::max(bottom, std::min(py + kFrameSize, scheme.Height()));
    }
  }
  for (const Span& span : spans_)
    std::fill_n(framedCells_.begin() + static_cast<std::ptrdiff_t>(span.y) * columns + span.first,
                span.last - span.first + 1, std::uint8_t{1});
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

void Outliner::RetireRegion(PictureModel& model) {
  std::uint8_t* cells = model.grid.Data();
  const int columns = model.lastColumn + 1;
  for (const Span& span : spans_) {
    std::uint8_t* row = cells + static_cast<std::ptrdiff_t>(span.y) * columns;
    for (int x = span.first; x <= span.last; ++x) row[x] = static_cast<std::uint8_t>((row[x] & 0x3F) | kVisitedFlag);
  }
  spans_.clear();
}

namespace {

bool IsLoneCell(const PictureModel& model, int x, int y) {
  const int columns = model.lastColumn + 1;
  const std::uint8_t* cell = model.grid.Data() + static_cast<std::ptrdiff_t>(y) * columns + x;
  const std::uint8_t b = *cell;
  return (x == 0 || cell[-1] != b) && (x == model.lastColumn || cell[1] != b) && (y == 0 || cell[-columns] != b) &&
         (y == model.lastRow || cell[columns] != b);
}

}  // namespace

int Outliner::FrameAreas(PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme, int threshold,
                         const Hooks& hooks, FrameLines& frames) {
  static_assert(kFrameSize <= InkStamp::kMaxWidth, "a frame piece must fit an ink stamp whole");
  for (const FrameGlyph piece : {kEdgeLeft, kEdgeUpper, kEdgeRight, kEdgeLower})
    edges_[static_cast<std::size_t>(piece)] = InkStamp(glyphs.Frame(piece));
  framedCells_.assign(model.grid.Size(), 0);
  frames.Reset(model.lastColumn + 1, model.lastRow + 1);
  int framed = 0;
  const std::uint8_t* cells = model.grid.Data();
  const int columns = model.lastColumn + 1;
  for (int x = 0; x <= model.lastColumn; ++x) {
    for (int y = 0; y <= model.lastRow; ++y) {
      const std::uint8_t b = cells[y * columns + x];
      if ((b & kVisitedFlag) != 0 && (b & kRegionFlag) == 0) continue;
      // A cell with no neighbour of its colour is an area of one: below any threshold from 1
      // up, and no other count can reach it, so it needs neither counting nor retiring.
      if (threshold >= 1 && IsLoneCell(model, x, y)) continue;
      if (CountRegion(model, b, x, y) > threshold) {
        if (hooks.framing) hooks.framing();
        const PixelRect changed = OutlineRegion(model, scheme, frames);
        ++framed;
        if (hooks.framed) hooks.framed(changed);
      }
      RetireRegion(model);
    }
  }
  ClearFlags(model);
  return framed;
}

}  // namespace kanvik
