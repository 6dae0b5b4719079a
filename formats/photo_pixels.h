#pragma once

#include <cstdint>
#include <span>

#include "raster/colour.h"
#include "raster/picture.h"

namespace kanvik {

/// A picture of the given size (already checked against the limits) filled with one colour.
Picture FilledPicture(int width, int height, Colour fill);

/// The picture's pixel storage as bytes, four to a pixel, for decoders that write R, G, B, A.
std::span<std::uint8_t> PixelBytes(Picture& picture);

/// A colour channel seen over white paper through the given opacity (255 = opaque).
constexpr std::uint8_t OverWhite(unsigned channel, unsigned alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

/// Pixels a decoder wrote as R, G, B, A bytes become Colours composited on white, in place.
void CompositeRgbaOnWhite(Picture& picture);

}  // namespace kanvik
