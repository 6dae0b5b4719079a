#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/rect.h"

namespace kanvik {

/// A 1-bit image whose rows are laid out exactly as a BMP file stores them: the leftmost pixel
/// in the most significant bit, each row padded to a multiple of 4 bytes. Rows are kept top row
/// first, so the buffer can be shown as it is and written bottom row first without conversion.
/// A bit of 0 is colour 0 (black ink), 1 is colour 1 (white paper); padding bits are always 0.
class MonoImage {
 public:
  MonoImage() = default;
  /// A white image of the given size.
  MonoImage(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  /// Bytes of one stored row: ((width + 31) / 32) * 4.
  std::size_t Stride() const { return stride_; }
  const std::uint8_t* Row(int y) const { return bits_.data() + RowOffset(y); }
  std::uint8_t* Row(int y) { return bits_.data() + RowOffset(y); }
  const std::uint8_t* Data() const { return bits_.data(); }
  std::size_t SizeInBytes() const { return bits_.size(); }

  /// True when the pixel is white (paper).
  bool IsWhite(int x, int y) const;
  void SetPixel(int x, int y, bool white);
  /// Makes every pixel white.
  void FillWhite();

  bool operator==(const MonoImage&) const = default;

  static std::size_t StrideFor(int width);

 private:
  std::size_t RowOffset(int y) const { return static_cast<std::size_t>(y) * stride_; }

  int width_ = 0;
  int height_ = 0;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> bits_;
};

/// How a blit combines source and target: SRCCOPY replaces, SRCAND keeps a pixel white only
/// where both are white (black ink is added, white paper changes nothing).
enum class RasterOp { Copy, And };

/// Draws `source` with its top-left corner at (x, y) of `target`, clipped to the target.
void Blit(MonoImage& target, int x, int y, const MonoImage& source, RasterOp op);

/// The black pixels of an image as few rectangles (RunRects of its ink), in reading order.
std::vector<Rect> InkRects(const MonoImage& image);

/// Makes the pixels of `rect` black (ink), clipped to the image.
void Blacken(MonoImage& image, const Rect& rect);

}  // namespace kanvik
