#pragma once

#include <cstdint>
#include <vector>

#include "scheme/engine.h"

namespace kanvik {

/// The picture as it will look stitched, as a PNG file: one pixel per stitch, each in the colour
/// of its entry's DMC thread. No bytes when the picture has no stitches (none opened, or empty).
std::vector<std::uint8_t> PreviewPng(const Engine& engine);

}  // namespace kanvik
