#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "raster/colour.h"

namespace kanvik {

/// An 8-bit indexed PNG file of a width x height picture: `indices` holds one byte per pixel, row
/// by row from the top, each naming an entry of `palette` (1-256 colours). An empty picture gives
/// no bytes. Throws Error kRangeCheckError when the sizes do not fit together or an index has
/// no palette entry.
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height, std::span<const Colour> palette,
                                           std::span<const std::uint8_t> indices);

/// Fills one row of an RGB picture: 3 bytes a pixel, red, green and blue.
using RgbRowFiller = std::function<void(int y, std::span<std::uint8_t> row)>;

/// An 8-bit RGB PNG file of a width x height picture whose rows `fill` gives, top to bottom, one
/// at a time, so that a large picture never needs its pixels all at once. An empty picture gives
/// no bytes. Throws Error "Range check error" when a side is negative or too large.
std::vector<std::uint8_t> EncodeRgbPng(int width, int height, const RgbRowFiller& fill);

}  // namespace kanvik
