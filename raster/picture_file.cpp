/*
 * Treats every name as a bitmap and passes bytes to DecodeBmp whatever the kind; loading by name
 * throws an Error containing that name.
 */
#include "raster/picture_file.h"

#include "raster/bmp_reader.h"
#include "raster/error.h"

namespace kanvik {

std::string PictureExtension(std::string_view) { return {}; }
PictureKind KindForName(std::string_view) { return PictureKind::Bitmap; }
Picture DecodePicture(std::span<const std::uint8_t> bytes, PictureKind) { return DecodeBmp(bytes); }
Picture LoadPictureFile(const std::string& fileName) {
  throw Error(FormatMessage("Cannot open file %s", fileName));
}

}  // namespace kanvik
