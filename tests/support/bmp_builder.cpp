/*
 * Builds BMP files byte by byte for tests and moves bytes to and from disk. MakeBmp gathers the
 * info or core header, the masks and the colour table in one body first, because the file header
 * before it holds sizes that depend on the body's length. PackRows makes the pixel data that goes
 * into a layout, and Make24BitBmp chains the two for a whole picture.
 */
#include "support/bmp_builder.h"

#include <fstream>
#include <iterator>

namespace kanvik::test {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Writes the low `bytes` bytes, lowest first, and drops the rest: 2835 (0x0B13) in 4 bytes becomes
// 13 0B 00 00.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutInfoHeader(std::vector<std::uint8_t>& out, const BmpLayout& layout) {
  const std::size_t start = out.size();
  Put(out, layout.headerSize, 4);
  Put(out, static_cast<std::uint32_t>(layout.width), 4);
  Put(out, static_cast<std::uint32_t>(layout.height), 4);
  Put(out, layout.planes, 2);
  Put(out, layout.bitCount, 2);
  Put(out, layout.compression, 4);
  Put(out, static_cast<std::uint32_t>(layout.pixelData.size()), 4);
  Put(out, 2835, 4);  // 72 dpi, both ways
  Put(out, 2835, 4);
  Put(out, layout.coloursUsed, 4);
  Put(out, 0, 4);
  if (layout.headerSize > kInfoHeaderSize)
    for (const std::uint32_t mask : layout.masks) Put(out, mask, 4);
  // Pads or cuts to the stated size: 124 with three masks gives 52 bytes of fields and 72 zeros,
  // while a size below 40 drops the last fields.
  out.resize(start + layout.headerSize, 0);
}

void PutCoreHeader(std::vector<std::uint8_t>& out, const BmpLayout& layout) {
  Put(out, layout.headerSize, 4);
  Put(out, static_cast<std::uint32_t>(layout.width), 2);
  Put(out, static_cast<std::uint32_t>(layout.height), 2);
  Put(out, layout.planes, 2);
  Put(out, layout.bitCount, 2);
}

}  // namespace

std::vector<std::uint8_t> Make24BitBmp(const Picture& picture) {
  std::vector<std::vector<std::uint32_t>> rows;
  for (int y = 0; y < picture.height; ++y) {
    rows.emplace_back();
    for (int x = 0; x < picture.width; ++x) rows.back().push_back(picture.At(x, y));
  }
  return MakeBmp({.width = picture.width, .height = picture.height, .pixelData = PackRows(rows, 24)});
}

std::vector<std::uint8_t> MakeBmp(const BmpLayout& layout) {
  const bool core = layout.headerSize == kCoreHeaderSize;
  std::vector<std::uint8_t> body;
  if (core)
    PutCoreHeader(body, layout);
  else
    PutInfoHeader(body, layout);
  // These bytes count towards the default pixel offset: three masks and no colour table give 14 +
  // 40 + 12 = 66.
  if (layout.headerSize == kInfoHeaderSize)
    for (const std::uint32_t mask : layout.masks) Put(body, mask, 4);
  for (const Colour colour : layout.colourTable) {
    body.push_back(BlueOf(colour));
    body.push_back(GreenOf(colour));
    body.push_back(RedOf(colour));
    if (!core) body.push_back(0);
  }
  // A given offset changes only this field; the pixel data still follows the body directly.
  const auto offset = layout.pixelOffset.value_or(kFileHeaderSize + static_cast<std::uint32_t>(body.size()));
  std::vector<std::uint8_t> out = {'B', 'M'};
  Put(out, kFileHeaderSize + static_cast<std::uint32_t>(body.size() + layout.pixelData.size()), 4);
  Put(out, 0, 4);
  Put(out, offset, 4);
  out.insert(out.end(), body.begin(), body.end());
  out.insert(out.end(), layout.pixelData.begin(), layout.pixelData.end());
  return out;
}

std::vector<std::uint8_t> PackRows(const std::vector<std::vector<std::uint32_t>>& rows, int bitCount, bool topDown) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::uint32_t>& row = rows[topDown ? i : rows.size() - 1 - i];
    const std::size_t start = out.size();
    // Rounds the row's bits up to whole 4-byte words: 3 pixels of 24 bits are 72 bits, so (72 +
    // 31) / 32 * 4 = 12 bytes, 3 of them padding.
    const std::size_t rowBytes = (row.size() * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
    if (bitCount <= 8) {
      out.resize(start + rowBytes, 0);
      for (std::size_t x = 0; x < row.size(); ++x) {
        const std::size_t bit = x * static_cast<std::size_t>(bitCount);
        // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
        // An index wider than bitCount could spill into its neighbour's bits.
        out[start + bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bitCount - static_cast<int>(bit % 8)));
      }
      continue;
    }
    for (const std::uint32_t value : row) {
      if (bitCount == 24) {
        Put(out, BlueOf(value), 1);
        Put(out, GreenOf(value), 1);
        Put(out, RedOf(value), 1);
      } else {
        Put(out, value, bitCount / 8);
      }
    }
    out.resize(start + rowBytes, 0);
  }
  return out;
}

void WriteBytes(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kanvik::test
