#pragma once

// PNG files decoded back with libspng, so that the tests of the PNG writer and of the outputs
// made with it read what was written through a decoder other than our own code.

#include <cstdint>
#include <vector>

#include "raster/colour.h"

namespace kanvik::test {

struct DecodedPng {
  int width = 0;
  int height = 0;
  int colourType = -1;
  std::vector<Colour> pixels;
};

/// The file's size, colour type and pixels as RGB; an empty result when libspng refuses it.
DecodedPng DecodePng(const std::vector<std::uint8_t>& png);

}  // namespace kanvik::test
