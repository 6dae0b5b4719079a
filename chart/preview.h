#pragma once

#include <cstdint>
#include <vector>

#include "scheme/pattern.h"

namespace kanvik {

/// The pattern as it will look stitched, as a PNG file: one pixel per stitch, each in the colour
/// of its entry's thread, the cloth's cells in the cloth's colour. No bytes when the pattern
/// has no cells.
std::vector<std::uint8_t> PreviewPng(const Pattern& pattern);

}  // namespace kanvik
