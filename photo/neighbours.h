#pragma once

#include <array>
#include <cstddef>

namespace kanvik::photo {

/// The 4-neighbours of one stitch of a picture stored row by row, in the order left, right, up, down.
class FourNeighbours {
 public:
  FourNeighbours(std::size_t p, std::size_t width, std::size_t stitches) {
    const std::size_t x = p % width;
    if (x > 0) at_[count_++] = p - 1;
    if (x + 1 < width) at_[count_++] = p + 1;
    if (p >= width) at_[count_++] = p - width;
    if (p + width < stitches) at_[count_++] = p + width;
  }

  const std::size_t* begin() const { return at_.data(); }
  const std::size_t* end() const { return at_.data() + count_; }
  std::size_t size() const { return count_; }

 private:
  std::array<std::size_t, 4> at_{};
  std::size_t count_ = 0;
};

}  // namespace kanvik::photo
