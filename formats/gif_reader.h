#pragma once

#include <cstdint>
#include <span>

#include "formats/picture_limits.h"
#include "raster/picture.h"

namespace kanvik {

/// Decodes the first image of a GIF file held in memory onto its logical screen, transparent
/// pixels and the screen around the image white. Throws Error "Stream read error" (cut short)
/// or "GIF image is not valid" (also for an image that does not lie within the screen), and
/// OverLimitError from the screen's size beyond the limits.
Picture DecodeGif(std::span<const std::uint8_t> file, const PictureLimits& limits);

}  // namespace kanvik
