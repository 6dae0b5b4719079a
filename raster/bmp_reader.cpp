/*
 * Answers every call by throwing Error, without reading the bytes.
 */
#include "raster/bmp_reader.h"

#include "raster/error.h"

namespace kanvik {

Picture DecodeBmp(std::span<const std::uint8_t>) { throw Error("Bitmap image is not valid"); }

}  // namespace kanvik
