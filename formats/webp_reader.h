#pragma once

#include <cstdint>
#include <span>

#include "formats/picture_limits.h"
#include "raster/picture.h"

namespace kanvik {

/// Decodes a whole WebP file held in memory, lossy or lossless, with transparent parts
/// composited on white; of an animation, the first frame on its canvas. Colour profiles are
/// ignored. Throws Error "Stream read error" (cut short) or "WebP image is not valid", and
/// OverLimitError from the header for a picture beyond the limits.
Picture DecodeWebp(std::span<const std::uint8_t> file, const PictureLimits& limits);

}  // namespace kanvik
