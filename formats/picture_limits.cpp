#include "formats/picture_limits.h"

#include "raster/error.h"

namespace kanvik {

void CheckPictureSize(std::uint64_t width, std::uint64_t height, const PictureLimits& limits) {
  const auto side = static_cast<std::uint64_t>(limits.maxSide);
  // Each side is bounded before they are multiplied, so the product cannot overflow.
  if (width > side || height > side || width * height > limits.maxPixels) throw OverLimitError(limits.message);
}

}  // namespace kanvik
