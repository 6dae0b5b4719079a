/*
 * Stores pixels as 0xFFRRGGBB words while callers pass Colours with red in the low byte, so ToWord
 * and FromWord exchange red and blue on each access. FillRect and CopyGlyph clip their loops
 * first, then write through SetPixel, whose bounds are checked only by assert.
 */
#include "raster/colour_image.h"

#include <algorithm>
#include <cassert>

namespace kanvik {
namespace {

constexpr std::uint32_t ToWord(Colour c) {
  return 0xFF000000U | (std::uint32_t{RedOf(c)} << 16) | (std::uint32_t{GreenOf(c)} << 8) |
         BlueOf(c);
}

constexpr Colour FromWord(std::uint32_t w) {
  return MakeColour(static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 8),
                    static_cast<std::uint8_t>(w));
}

}  // namespace

// The clamped members size the buffer, so both must stay declared before words_.
ColourImage::ColourImage(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      words_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
             ToWord(kWhite)) {}

Colour ColourImage::Pixel(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  return FromWord(words_[Index(x, y)]);
}

void ColourImage::SetPixel(int x, int y, Colour colour) {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  words_[Index(x, y)] = ToWord(colour);
}

void FillRect(ColourImage& image, const StoredRect& rect, Colour colour) {
  // A reversed rectangle with top 5 and bottom 2 fills rows 3 to 5; equal top and bottom fill
  // nothing.
  const bool reversed = rect.top > rect.bottom;
  const int firstRow = std::max(reversed ? rect.bottom + 1 : rect.top, 0);
  const int endRow = std::min(reversed ? rect.top + 1 : rect.bottom, image.Height());
  const int firstColumn = std::max(rect.left, 0);
  const int endColumn = std::min(rect.right, image.Width());
  for (int y = firstRow; y < endRow; ++y)
    for (int x = firstColumn; x < endColumn; ++x) image.SetPixel(x, y, colour);
}

void CopyGlyph(ColourImage& image, int x, int y, const MonoImage& glyph) {
  const int firstRow = std::max(y, 0);
  const int endRow = std::min(y + glyph.Height(), image.Height());
  // With x = -3 the loop starts at target column 0, which reads glyph column 3.
  const int firstColumn = std::max(x, 0);
  const int endColumn = std::min(x + glyph.Width(), image.Width());
  for (int ty = firstRow; ty < endRow; ++ty)
    for (int tx = firstColumn; tx < endColumn; ++tx)
      image.SetPixel(tx, ty, glyph.IsWhite(tx - x, ty - y) ? kWhite : kBlack);
}

}  // namespace kanvik
