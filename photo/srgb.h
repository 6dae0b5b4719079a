#pragma once

#include <array>
#include <cstdint>

#include "photo/delta_e.h"
#include "raster/colour.h"

namespace kanvik::photo {

/// The linear-light value of each 8-bit sRGB level, 0 to 1.
const std::array<double, 256>& LinearLevels();

/// The 8-bit sRGB level nearest to a linear-light value (clamped to 0 to 255).
std::uint8_t Srgb8OfLinear(double linear);

/// A colour in CIELAB (D65 white), worked out the same way on every machine.
LabPoint LabOfColour(Colour colour);

}  // namespace kanvik::photo
