/*
 * Renders parts of a one-bit image as text and lists its stored bytes, so that tests can compare
 * either with what they expect. MatchesArt walks the art row by row and stops at the first pixel
 * that differs; only then does it call ToArt, so that the failure message shows the whole compared
 * region.
 */
#include "support/ascii_image.h"

#include <sstream>

namespace kanvik::test {

testing::AssertionResult MatchesArt(const MonoImage& image, int x0, int y0, const std::vector<std::string>& art) {
  for (std::size_t row = 0; row < art.size(); ++row) {
    for (std::size_t column = 0; column < art[row].size(); ++column) {
      const int x = x0 + static_cast<int>(column);
      const int y = y0 + static_cast<int>(row);
      if (x >= image.Width() || y >= image.Height())
        return testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the " << image.Width() << " x "
                                           << image.Height() << " image";
      // Any character other than '.' is taken as ink, so a space in the art expects a black pixel.
      const bool wantWhite = art[row][column] == '.';
      if (image.IsWhite(x, y) != wantWhite) {
        std::ostringstream shown;
        // The first row's length sets the width shown, and ToArt clips the region at the right and
        // bottom edges.
        for (const std::string& line :
             ToArt(image, x0, y0, static_cast<int>(art[0].size()), static_cast<int>(art.size())))
          shown << "\n  " << line;
        return testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << (wantWhite ? "black" : "white") << ", expected "
               << (wantWhite ? "white" : "black") << "; image:" << shown.str();
      }
    }
  }
  return testing::AssertionSuccess();
}

std::vector<std::string> ToArt(const MonoImage& image, int x0, int y0, int width, int height) {
  std::vector<std::string> art;
  for (int y = y0; y < y0 + height && y < image.Height(); ++y) {
    std::string line;
    for (int x = x0; x < x0 + width && x < image.Width(); ++x) line += image.IsWhite(x, y) ? '.' : '#';
    art.push_back(line);
  }
  return art;
}

std::vector<std::uint8_t> StoredRows(const MonoImage& image) {
  std::vector<std::uint8_t> rows;
  rows.reserve(image.SizeInBytes());
  for (int y = image.Height() - 1; y >= 0; --y) rows.insert(rows.end(), image.Row(y), image.Row(y) + image.Stride());
  return rows;
}

}  // namespace kanvik::test
