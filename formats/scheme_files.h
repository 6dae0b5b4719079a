#pragma once

#include <cstdint>
#include <vector>

#include "raster/colour_image.h"
#include "raster/mono_image.h"

namespace kanvik {

/// The scheme drawing as a 1-bit BMP file (no bytes when the scheme has no pixels).
std::vector<std::uint8_t> SchemeFile(const MonoImage& scheme);
/// The colour/symbol table drawing as a 24-bit BMP file.
std::vector<std::uint8_t> TableFile(const ColourImage& table);

}  // namespace kanvik
