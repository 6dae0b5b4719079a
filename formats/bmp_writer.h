#pragma once

#include <cstdint>
#include <vector>

#include "raster/colour_image.h"
#include "raster/mono_image.h"

namespace kanvik {

/// A 1-bit BMP file of the image (colour table black, white). An empty image gives no bytes.
std::vector<std::uint8_t> EncodeMonoBmp(const MonoImage& image);

/// A 24-bit uncompressed BMP file of the image, without colour table.
std::vector<std::uint8_t> EncodeColourBmp(const ColourImage& image);

}  // namespace kanvik
