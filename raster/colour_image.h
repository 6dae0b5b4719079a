#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/colour.h"
#include "raster/mono_image.h"

namespace kanvik {

/// A true-colour image. Each pixel is one 32-bit word 0xFFRRGGBB (bytes blue, green, red, 0xFF
/// in memory on little-endian machines), the layout a window system shows without conversion.
class ColourImage {
 public:
  ColourImage() = default;
  /// A white image of the given size.
  ColourImage(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  const std::uint32_t* Words() const { return words_.data(); }

  Colour Pixel(int x, int y) const;
  void SetPixel(int x, int y, Colour colour);

  bool operator==(const ColourImage&) const = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> words_;
};

/// A rectangle with its four values as stored: Left, Top, Right, Bottom.
struct StoredRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

/// Fills columns Left to Right - 1. Rows are Top to Bottom - 1 for a rectangle in the usual
/// order, and Bottom + 1 to Top for one stored with its top below its bottom. Clipped.
void FillRect(ColourImage& image, const StoredRect& rect, Colour colour);

/// Copies a 1-bit glyph with its top-left corner at (x, y): ink black, paper white. Clipped.
void CopyGlyph(ColourImage& image, int x, int y, const MonoImage& glyph);

}  // namespace kanvik
