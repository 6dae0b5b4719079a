#pragma once

#include <cstdint>

#include "raster/over_limit.h"
#include "raster/picture.h"

namespace kanvik {

/// The refusal of a photo or drawing over kPhotoLimits, thrown as OverLimitError.
inline constexpr const char* kPhotoTooLargeMessage = "Картинка больше 16384 пикселов по стороне или 64 мегапикселов";

/// The largest picture a reader may decode, checked from the header before any pixel is.
struct PictureLimits {
  int maxSide = 0;
  std::uint64_t maxPixels = 0;
  const char* message = nullptr;  // the OverLimitError text for a picture beyond them
};

/// What the scheme takes as it stands: a BMP read without photo limits.
inline constexpr PictureLimits kSchemeLimits{
    kMaxPictureSide, static_cast<std::uint64_t>(kMaxPictureSide) * kMaxPictureSide, kPictureTooLargeMessage};

/// Photos and drawings, which are sized down to stitches after reading: 16384 pixels a side and
/// 64 megapixels (2^26, so 8192 x 8192 is the largest square), 256 MiB of decoded pixels.
inline constexpr PictureLimits kPhotoLimits{16384, std::uint64_t{1} << 26, kPhotoTooLargeMessage};

/// Throws OverLimitError with the limits' message unless width x height lies within them.
/// Takes 64-bit sides so that no stored number can overflow before the check.
void CheckPictureSize(std::uint64_t width, std::uint64_t height, const PictureLimits& limits);

}  // namespace kanvik
