#include "scheme/outline.h"

#include <algorithm>

#include "scheme/scheme_image.h"

namespace kanvik {

void ClearFlags(PictureModel& model) {
  std::uint8_t* cells = model.grid.Data();
  for (std::size_t i = 0; i < model.grid.Size(); ++i) cells[i] &= kColourIndexMask;
}

int Outliner::CountRegion(PictureModel& model, std::uint8_t b, int x, int y) {
  marked_.clear();
  stack_.clear();
  if (x < 0 || y < 0 || x > model.lastColumn || y > model.lastRow) return 0;
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  std::uint8_t* cells = model.grid.Data();

  // Flagged cells never equal b (its flag bits are clear), so each cell is marked once.
  const auto visit = [&](int index) {
    if (cells[index] != b) return;
    cells[index] |= kRegionFlag;
    stack_.push_back(index);
    marked_.push_back(index);
  };
  visit(y * columns + x);
  while (!stack_.empty()) {
    const int index = stack_.back();
    stack_.pop_back();
    const int cx = index % columns;
    const int cy = index / columns;
    if (cx > 0) visit(index - 1);
    if (cx < columns - 1) visit(index + 1);
    if (cy > 0) visit(index - columns);
    if (cy < rows - 1) visit(index + columns);
  }
  return static_cast<int>(marked_.size());
}

PixelRect Outliner::OutlineRegion(const PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme) {
  const int columns = model.lastColumn + 1;
  const std::uint8_t* cells = model.grid.Data();
  const auto outside = [&](int index) { return (cells[index] & kRegionFlag) == 0; };
  int left = scheme.Width();
  int top = scheme.Height();
  int right = 0;
  int bottom = 0;
  for (const int index : marked_) {
    const int x = index % columns;
    const int y = index / columns;
    const int px = kCellPitch * x;
    const int py = kCellPitch * y;
    bool drawn = false;
    const auto edge = [&](FrameGlyph piece) {
      Blit(scheme, px, py, glyphs.Frame(piece), RasterOp::And);
      drawn = true;
    };
    if (x > 0 && outside(index - 1)) edge(kEdgeLeft);
    if (x < model.lastColumn && outside(index + 1)) edge(kEdgeRight);
    if (y > 0 && outside(index - columns)) edge(kEdgeUpper);
    if (y < model.lastRow && outside(index + columns)) edge(kEdgeLower);
    if (!drawn) continue;
    left = std::min(left, px);
    top = std::min(top, py);
    right = std::max(right, std::min(px + kFrameSize, scheme.Width()));
    bottom = std::max(bottom, std::min(py + kFrameSize, scheme.Height()));
  }
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

void Outliner::RetireRegion(PictureModel& model) {
  std::uint8_t* cells = model.grid.Data();
  for (const int index : marked_)
    cells[index] = static_cast<std::uint8_t>((cells[index] & 0x3F) | kVisitedFlag);
  marked_.clear();
}

int Outliner::FrameAreas(PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme, int threshold,
                         const Hooks& hooks) {
  int framed = 0;
  const std::uint8_t* cells = model.grid.Data();
  const int columns = model.lastColumn + 1;
  for (int x = 0; x <= model.lastColumn; ++x) {
    for (int y = 0; y <= model.lastRow; ++y) {
      const std::uint8_t b = cells[y * columns + x];
      if ((b & kVisitedFlag) != 0 && (b & kRegionFlag) == 0) continue;
      if (CountRegion(model, b, x, y) > threshold) {
        if (hooks.framing) hooks.framing();
        const PixelRect changed = OutlineRegion(model, glyphs, scheme);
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
