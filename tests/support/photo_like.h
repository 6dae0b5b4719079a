#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "raster/picture.h"

namespace kanvik::test {

/// Smooth colour fields with noise of up to `noise` levels, like a resized photo: nearly every
/// pixel a distinct colour.
inline Picture PhotoLike(int width, int height, unsigned seed, int noise) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> jitter(-noise, noise);
  Picture picture{width, height, {}};
  picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width;
      const double v = static_cast<double>(y) / height;
      const auto channel = [&](double value) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + jitter(random), 0, 255));
      };
      picture.pixels.push_back(MakeColour(channel(128 + 110 * std::sin(5 * u + 2 * v)),
                                          channel(120 + 100 * std::sin(3 * v - 4 * u * v)),
                                          channel(110 + 90 * std::cos(7 * u * u + 3 * v))));
    }
  return picture;
}

}  // namespace kanvik::test
