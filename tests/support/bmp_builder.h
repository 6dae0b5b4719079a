#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "raster/colour.h"
#include "raster/picture.h"

namespace kanvik::test {

/// A plain 24-bit bottom-up BMP file of the picture.
std::vector<std::uint8_t> Make24BitBmp(const Picture& picture);

/// The parts of a BMP file, written exactly as given: nothing is checked or made consistent,
/// so broken files are as easy to build as good ones.
struct BmpLayout {
  /// 12 writes the OS/2 core header (16-bit width and height, 3-byte colour entries); any
  /// other size writes the 40-byte fields, then the masks at offset 40, then zeros.
  std::uint32_t headerSize = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;  // negative: rows stored top row first
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
  /// Written right after a 40-byte header (its 12 bytes of bit fields), inside larger ones.
  std::vector<std::uint32_t> masks{};
  std::vector<Colour> colourTable{};
  std::vector<std::uint8_t> pixelData{};
  /// bfOffBits; by default the end of the headers, masks and colour table.
  std::optional<std::uint32_t> pixelOffset{};
};

/// The file the layout describes.
std::vector<std::uint8_t> MakeBmp(const BmpLayout& layout);

/// Pixel rows given top row first, stored as a BMP keeps them: bottom row first unless
/// `topDown`, each row padded to 4 bytes. A value is a colour-table index up to 8 bits per
/// pixel, a Colour at 24 bits, and the stored pixel word at 16 and 32 bits.
std::vector<std::uint8_t> PackRows(const std::vector<std::vector<std::uint32_t>>& rows, int bitCount, bool topDown = false);

/// Writes bytes to a file, replacing it.
void WriteBytes(const std::string& fileName, const std::vector<std::uint8_t>& bytes);
/// The whole content of a file.
std::vector<std::uint8_t> ReadBytes(const std::string& fileName);

}  // namespace kanvik::test
