#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/picture.h"

namespace kanvik::test {

/// A plain 24-bit bottom-up BMP file of the picture.
std::vector<std::uint8_t> Make24BitBmp(const Picture& picture);

/// Writes bytes to a file, replacing it.
void WriteBytes(const std::string& fileName, const std::vector<std::uint8_t>& bytes);
/// The whole content of a file.
std::vector<std::uint8_t> ReadBytes(const std::string& fileName);

}  // namespace kanvik::test
