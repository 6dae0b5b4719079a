#pragma once

#include <cstddef>
#include <vector>

#include "raster/colour.h"

namespace kanvik {

/// A decoded picture as the display shows it: row 0 is the top row, pixels as Colours.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;  // width * height, row by row from the top

  Colour At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool Empty() const { return width == 0 || height == 0; }
};

/// The largest side, in pixels, of a picture the program takes.
constexpr int kMaxPictureSide = 500;

}  // namespace kanvik
