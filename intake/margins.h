#pragma once

#include <memory>
#include <optional>

#include "raster/colour.h"
#include "raster/picture.h"
#include "raster/rect.h"
#include "threads/cloth_entry.h"

namespace kanvik {

/// The whole of a picture of these sides.
constexpr Rect WholePicture(int width, int height) { return {0, 0, width, height}; }

/// A picture as decoded at 1/denominator of its full size (1, 2, 4 or 8; each side rounded up).
struct ScaledPicture {
  std::shared_ptr<const Picture> picture;
  unsigned denominator = 1;
};

/// The part of a picture of fullWidth x fullHeight pixels left once the rows and columns along its
/// edges that are only cloth (every pixel within kClothDeltaE of `cloth`) are cut, in pixels at
/// full size, measured on `measured` (the picture as decoded at some scale). A plain row or column
/// of the scaled picture stands for the `denominator` rows or columns at full size it was made
/// from. The whole picture when there is no cloth, or when every pixel is the cloth.
Rect PartWithoutPlainMargins(const ScaledPicture& measured, int fullWidth, int fullHeight,
                             const std::optional<Colour>& cloth);

/// The pixels of `scaled` that show the part `part` (in pixels at full size) of the picture:
/// its edges rounded outwards to the scaled picture's pixels. `scaled` itself when the part is the
/// whole picture.
std::shared_ptr<const Picture> CutToPart(const ScaledPicture& scaled, int fullWidth, int fullHeight, Rect part);

}  // namespace kanvik
