#pragma once

#include <cstdint>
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

}  // namespace kanvik
