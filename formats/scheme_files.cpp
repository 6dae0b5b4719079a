/*
 * Fixes BMP as the output format of both drawings by passing each to its encoder.
 */
#include "formats/scheme_files.h"

#include "formats/bmp_writer.h"

namespace kanvik {

std::vector<std::uint8_t> SchemeFile(const MonoImage& scheme) { return EncodeMonoBmp(scheme); }

std::vector<std::uint8_t> TableFile(const ColourImage& table) { return EncodeColourBmp(table); }

}  // namespace kanvik
