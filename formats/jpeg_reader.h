#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "formats/picture_limits.h"
#include "raster/picture.h"

namespace kanvik {

/// The least size a JPEG may be scaled down to while it is decoded (0: no bound); as shown,
/// after its EXIF orientation.
struct JpegScaling {
  int minWidth = 0;
  int minHeight = 0;
  int minLongSide = 0;
};

/// The largest reduction of 1/2, 1/4 and 1/8 (its denominator) that keeps a picture of these
/// sides within all the bounds; 1 when there are none or none of them does.
unsigned JpegScaleDenominator(unsigned width, unsigned height, const JpegScaling& least);

/// A JPEG's sides as shown, after its EXIF orientation.
struct JpegSize {
  int width = 0;
  int height = 0;
};

/// A JPEG read from a file as the decoder goes, from the file's position on: at most `maxBytes`
/// of it, never held whole (the library's buffer of 64 KiB at a time).
struct JpegStream {
  std::FILE* file = nullptr;
  std::size_t maxBytes = 0;
};

/// The sides of a JPEG file held in memory, from its header alone, with DecodeJpeg's checks of
/// the header and its errors.
JpegSize ReadJpegSize(std::span<const std::uint8_t> file, const PictureLimits& limits);
/// ReadJpegSize of a JPEG read from a file.
JpegSize ReadJpegSize(const JpegStream& stream, const PictureLimits& limits);

/// Decodes a whole JPEG file held in memory: baseline or progressive, greyscale, YCbCr, RGB,
/// CMYK or YCCK (Adobe's inverted inks when an Adobe marker says so), turned as its EXIF
/// orientation says. When `least` gives any bound the picture is scaled down while it is
/// decoded, by the largest of 1/2, 1/4 and 1/8 that keeps the shown picture within all of them.
/// Colour profiles are ignored. Throws Error "Stream read error" (cut short) or "JPEG image is
/// not valid", and OverLimitError from the header for a picture beyond the limits.
Picture DecodeJpeg(std::span<const std::uint8_t> file, const PictureLimits& limits, const JpegScaling& least = {});
/// DecodeJpeg of a JPEG read from a file as it goes: the same picture and errors, a file that
/// ends early or cannot be read further being cut short ("Stream read error").
Picture DecodeJpeg(const JpegStream& stream, const PictureLimits& limits, const JpegScaling& least = {});

}  // namespace kanvik
