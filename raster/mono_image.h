#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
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

/// ANDs `bytes` (a multiple of 4) bytes of `mask` into `bits`, eight at a time: the ink of a
/// row of bits added to a row of the image.
void AndBytes(std::uint8_t* bits, const std::uint8_t* mask, std::size_t bytes);

/// The black pixels of an image as few rectangles (RunRects of its ink), in reading order.
std::vector<Rect> InkRects(const MonoImage& image);

/// Makes the pixels of `rect` black (ink), clipped to the image. Inline: the outline pass draws
/// many short lines.
inline void Blacken(MonoImage& image, const Rect& rect) {
  const int left = std::max(rect.x, 0);
  const int top = std::max(rect.y, 0);
  const int right = std::min(rect.x + rect.width, image.Width());
  const int bottom = std::min(rect.y + rect.height, image.Height());
  if (left >= right || top >= bottom) return;
  const int first = left >> 3;
  const int last = (right - 1) >> 3;
  // The bits to keep in the first and last bytes: those left of `left` and right of `right`.
  const auto keepFirst = static_cast<std::uint8_t>(~(0xFFU >> (left & 7)));
  const auto keepLast = static_cast<std::uint8_t>(0xFFU >> (((right - 1) & 7) + 1));
  std::uint8_t* row = image.Row(top);
  const std::size_t stride = image.Stride();
  if (first == last) {
    // A line down the image: one byte a row.
    const auto keep = static_cast<std::uint8_t>(keepFirst | keepLast);
    for (int y = top; y < bottom; ++y, row += stride) row[first] &= keep;
    return;
  }
  for (int y = top; y < bottom; ++y, row += stride) {
    row[first] &= keepFirst;
    std::fill(row + first + 1, row + last, std::uint8_t{0});
    row[last] &= keepLast;
  }
}

}  // namespace kanvik
