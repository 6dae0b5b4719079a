#pragma once

#include <cstdint>
#include <span>

#include "formats/picture_limits.h"
#include "raster/picture.h"

namespace kanvik {

/// Decodes a whole PNG file held in memory (every colour type and bit depth, interlaced or not)
/// with transparent parts composited on white; colour profiles and gamma are ignored.
/// Throws Error "Stream read error" (cut short) or "PNG image is not valid", and OverLimitError
/// from the header for a picture beyond the limits.
Picture DecodePng(std::span<const std::uint8_t> file, const PictureLimits& limits);

}  // namespace kanvik
