#pragma once

#include <functional>
#include <vector>

#include "glyphs/glyph_set.h"
#include "raster/mono_image.h"
#include "scheme/picture_model.h"

namespace kanvik {

/// A rectangle of image pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

/// Frames same-colour areas on the scheme. Owns the work stack and the list of marked cells,
/// so that a pass allocates nothing once they have grown.
class Outliner {
 public:
  using FramedHandler = std::function<void(const PixelRect& changed)>;
  /// Called before and after each area is framed.
  struct Hooks {
    std::function<void()> framing;
    FramedHandler framed;
  };

  /// Counts the 4-connected area of cells equal to `b` around (x, y), marks it with
  /// kRegionFlag and returns its size (0 when (x, y) is outside or differs from `b`).
  int CountRegion(PictureModel& model, std::uint8_t b, int x, int y);
  /// ANDs the edge pieces onto every side of the marked area that has a neighbour outside it,
  /// and returns the scheme pixels it touched.
  PixelRect OutlineRegion(const PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme);
  /// Turns kRegionFlag of the marked cells into kVisitedFlag.
  void RetireRegion(PictureModel& model);

  /// One seed scan over every cell, column by column: each area of more than `threshold`
  /// cells is framed, with `hooks.framing` called before and `hooks.framed` after. Expects a freshly drawn scheme and flag-free cells; clears
  /// the flags again at the end. Returns the number of areas framed.
  int FrameAreas(PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme, int threshold,
                 const Hooks& hooks);

 private:
  std::vector<int> stack_;   // cell indices still to visit
  std::vector<int> marked_;  // cells of the area being counted, in the order they were marked
};

/// Clears bits 5 to 7 of every cell.
void ClearFlags(PictureModel& model);

}  // namespace kanvik
