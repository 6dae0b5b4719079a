#pragma once

// JPEG files made for the reader tests and benchmarks with libjpeg's own encoder, in the forms
// cameras and editors write: baseline or progressive, greyscale, Adobe CMYK and YCCK, with an
// EXIF orientation.

#include <cstdint>
#include <vector>

#include "raster/picture.h"

namespace kanvik::test {

enum class JpegForm {
  Baseline,
  Progressive,
  Grey,        // the picture's red channel as grey
  AdobeCmyk,   // inverted inks, as Photoshop writes them, with an Adobe marker
  AdobeYcck,   // the same inks stored as YCCK
  PlainCmyk,   // plain inks and no Adobe marker
  ManyScans,   // greyscale, progressive with 257 scans (every band refined bit by bit)
  Arithmetic,  // arithmetic coding in place of Huffman
};

struct JpegOptions {
  JpegForm form = JpegForm::Baseline;
  int quality = 95;
  bool subsampled = false;           // 4:2:0 chroma, as cameras store it; otherwise 4:4:4
  int restartRows = 0;               // a restart marker after every so many rows of blocks
  std::vector<std::uint8_t> app1{};  // written as an APP1 marker when not empty
};

std::vector<std::uint8_t> EncodeJpeg(const Picture& picture, const JpegOptions& options = {});

/// An EXIF block ("Exif\0\0" and a TIFF structure) whose first directory holds only the
/// orientation tag, in either byte order.
std::vector<std::uint8_t> ExifWithOrientation(int orientation, bool bigEndian);

}  // namespace kanvik::test
