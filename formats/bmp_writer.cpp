/*
 * Builds BMP files in memory, as headers, then an optional colour table, then pixel rows from the
 * bottom up. Both encoders share one header routine and append to a single byte vector, so the
 * order of the calls is the file layout.
 */
#include "formats/bmp_writer.h"

#include <cstddef>

namespace kanvik {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void U16(std::uint32_t value) { Put(value, 2); }
  void U32(std::uint32_t value) { Put(value, 4); }

 private:
  void Put(std::uint32_t value, int bytes) {
    // Low byte first whatever the host's byte order: 62 as four bytes becomes 3E 00 00 00.
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::vector<std::uint8_t>& out_;
};

// The file and information headers of an uncompressed bottom-up BMP.
void PutHeaders(std::vector<std::uint8_t>& out, int width, int height, int bitsPerPixel,
                std::uint32_t colourTableEntries, std::uint32_t imageSize) {
  // Pixels start after the colour table: 14 + 40 + 4 * 2 = 62 for mono, 54 for 24-bit.
  const std::uint32_t offBits = kFileHeaderSize + kInfoHeaderSize + 4 * colourTableEntries;
  LittleEndianWriter put(out);
  out.push_back('B');
  out.push_back('M');
  put.U32(offBits + imageSize);
  put.U16(0);
  put.U16(0);
  put.U32(offBits);
  put.U32(kInfoHeaderSize);
  put.U32(static_cast<std::uint32_t>(width));
  // A positive height declares bottom-up rows, so both encoders must write the last row first.
  put.U32(static_cast<std::uint32_t>(height));
  put.U16(1);
  put.U16(static_cast<std::uint32_t>(bitsPerPixel));
  put.U32(0);
  put.U32(imageSize);
  put.U32(0);
  put.U32(0);
  put.U32(colourTableEntries);
  put.U32(0);
}

}  // namespace

std::vector<std::uint8_t> EncodeMonoBmp(const MonoImage& image) {
  std::vector<std::uint8_t> out;
  if (image.Empty()) return out;
  const auto imageSize = static_cast<std::uint32_t>(image.SizeInBytes());
  out.reserve(62 + image.SizeInBytes());
  PutHeaders(out, image.Width(), image.Height(), 1, 2, imageSize);
  // Two entries of blue, green, red and a reserved byte: bit 0 shows black, bit 1 white.
  for (const std::uint8_t b : {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00}) out.push_back(b);
  // Rows are copied with their stride unchanged, so it must equal BMP's row length, padded to 4
  // bytes.
  for (int y = image.Height() - 1; y >= 0; --y) out.insert(out.end(), image.Row(y), image.Row(y) + image.Stride());
  return out;
}

std::vector<std::uint8_t> EncodeColourBmp(const ColourImage& image) {
  std::vector<std::uint8_t> out;
  // Rounds up to whole 32-bit words: width 3 is 72 bits, giving 12 bytes, 3 of them padding.
  const std::size_t rowBytes = (static_cast<std::size_t>(image.Width()) * 24 + 31) / 32 * 4;
  const std::size_t imageSize = rowBytes * static_cast<std::size_t>(image.Height());
  out.reserve(54 + imageSize);
  PutHeaders(out, image.Width(), image.Height(), 24, 0, static_cast<std::uint32_t>(imageSize));
  for (int y = image.Height() - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    for (int x = 0; x < image.Width(); ++x) {
      const Colour c = image.Pixel(x, y);
      out.push_back(BlueOf(c));
      out.push_back(GreenOf(c));
      out.push_back(RedOf(c));
    }
    out.resize(rowStart + rowBytes, 0);
  }
  return out;
}

}  // namespace kanvik
