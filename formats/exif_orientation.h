#pragma once

#include <cstdint>
#include <span>

#include "raster/picture.h"

namespace kanvik {

/// True when an APP1 marker's data is an EXIF block (it may also be XMP or another).
bool IsExifBlock(std::span<const std::uint8_t> app1);

/// The orientation tag (1 to 8) of an EXIF block as stored in a JPEG APP1 marker ("Exif\0\0",
/// then the TIFF structure). 1, the picture as stored, when the block has none or is damaged:
/// a bad tag must not cost the user the picture.
int ExifOrientation(std::span<const std::uint8_t> app1);

/// True for the orientations that swap width and height (5 to 8).
constexpr bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

/// The picture turned and mirrored as its orientation tag says it is to be shown.
Picture Oriented(Picture stored, int orientation);

}  // namespace kanvik
