#pragma once

#include <cstdint>
#include <span>

#include "raster/picture.h"

namespace kanvik {

/// Decodes a whole BMP file held in memory into the colours the display shows.
/// Throws Error with "Stream read error" or "Bitmap image is not valid", and OverLimitError
/// for pictures wider or higher than kMaxPictureSide (before any pixel is decoded).
Picture DecodeBmp(std::span<const std::uint8_t> file);

}  // namespace kanvik
