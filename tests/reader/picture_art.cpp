/*
 * Checks a decoded picture against rows of letters and, on a mismatch, reports the pixel with both
 * colours in hex and a drawing of the whole picture. PictureIs compares the sizes first, so the
 * pixel loop stays inside the picture, and it stops at the first difference.
 */
#include "picture_art.h"

#include <iomanip>
#include <sstream>

namespace kanvik::test {
namespace {

// The picture in the legend's letters; a colour outside the legend shows as '?'.
std::string Drawing(const Picture& picture, const Legend& legend) {
  std::ostringstream out;
  for (int y = 0; y < picture.height; ++y) {
    out << "\n  ";
    for (int x = 0; x < picture.width; ++x) {
      char letter = '?';
      for (const auto& [key, colour] : legend)
        if (colour == picture.At(x, y)) letter = key;
      out << letter;
    }
  }
  return out.str();
}

std::string Hex(Colour colour) {
  std::ostringstream out;
  // The width applies to the next output alone, so it follows the prefix; the value 0x102 prints
  // as 0x000102.
  out << "0x" << std::hex << std::setw(6) << std::setfill('0') << colour;
  return out.str();
}

}  // namespace

testing::AssertionResult PictureIs(const Picture& picture, const std::vector<std::string>& art, const Legend& legend) {
  const int height = static_cast<int>(art.size());
  // The first row sets the width, so the other rows must be equally long.
  const int width = art.empty() ? 0 : static_cast<int>(art[0].size());
  if (picture.width != width || picture.height != height)
    return testing::AssertionFailure() << "picture is " << picture.width << " x " << picture.height << ", expected "
                                       << width << " x " << height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A letter missing from the legend throws std::out_of_range.
      const Colour want = legend.at(art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
      if (picture.At(x, y) != want)
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << Hex(picture.At(x, y))
                                           << ", expected " << Hex(want) << "; picture:" << Drawing(picture, legend);
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace kanvik::test
