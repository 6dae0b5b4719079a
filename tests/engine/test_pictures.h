#pragma once

#include <string>
#include <vector>

#include "raster/picture.h"

namespace kanvik::test {

/// A picture from rows of letters, each letter one colour of `colours` ('a' is colours[0]...).
inline Picture PictureFromArt(const std::vector<std::string>& rows, const std::vector<Colour>& colours) {
  Picture picture;
  picture.height = static_cast<int>(rows.size());
  picture.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  for (const std::string& row : rows)
    for (const char letter : row) picture.pixels.push_back(colours.at(static_cast<std::size_t>(letter - 'a')));
  return picture;
}

/// A picture whose pixel colours come from a function of (x, y).
template <typename ColourOf>
Picture MakePicture(int width, int height, ColourOf colourOf) {
  Picture picture{width, height, {}};
  picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.pixels.push_back(colourOf(x, y));
  return picture;
}

}  // namespace kanvik::test
