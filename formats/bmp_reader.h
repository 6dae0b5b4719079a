#pragma once

#include <cstdint>
#include <span>

#include "formats/picture_limits.h"
#include "raster/picture.h"

namespace kanvik {

/// Decodes a whole BMP file held in memory into the colours the display shows.
/// Throws Error with "Stream read error" or "Bitmap image is not valid", and OverLimitError
/// for pictures beyond the limits, 500 x 500 unless told otherwise (before any pixel is decoded).
Picture DecodeBmp(std::span<const std::uint8_t> file, const PictureLimits& limits = kSchemeLimits);

}  // namespace kanvik
