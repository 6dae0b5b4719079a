#include "formats/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "formats/byte_cursor.h"
#include "formats/photo_pixels.h"
#include "raster/error.h"

namespace kanvik {
namespace {

constexpr const char* kNotValid = "Bitmap image is not valid";

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kFirstHeaderWithMasks = 52;

enum Compression : std::uint32_t { kUncompressed = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

[[noreturn]] void NotValid() { throw Error(kNotValid); }

// What the headers say about the pixel data, already checked against what this reader takes.
struct BmpLayout {
  std::uint32_t headerSize = 0;
  std::size_t pixelOffset = 0;
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kUncompressed;
  std::uint32_t coloursUsed = 0;
  std::array<std::uint32_t, 3> headerMasks{};  // red, green, blue, in headers of 52 bytes and more

  bool Core() const { return headerSize == kCoreHeaderSize; }
  bool Rle() const { return compression == kRle8 || compression == kRle4; }
};

bool IsKnownHeaderSize(std::uint32_t size) {
  switch (size) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
      return true;
    default:
      return false;
  }
}

bool IsKnownBitCount(int bits) {
  switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

bool CompressionFitsDepth(std::uint32_t compression, int bits) {
  switch (compression) {
    case kUncompressed:
      return true;
    case kRle8:
      return bits == 8;
    case kRle4:
      return bits == 4;
    case kBitFields:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

// Width and height are taken as 64-bit values so that no stored number, INT_MIN included,
// can overflow before the size limit has been applied.
void CheckDimensions(BmpLayout& layout, std::int64_t width, std::int64_t height, const PictureLimits& limits) {
  if (width < 1 || height == 0) NotValid();
  layout.topDown = height < 0;
  if (layout.topDown && layout.Rle()) NotValid();
  const std::int64_t rows = layout.topDown ? -height : height;
  CheckPictureSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows), limits);
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(rows);
}

BmpLayout ReadHeaders(ByteCursor& in, const PictureLimits& limits) {
  BmpLayout layout;
  ByteCursor fileHeader(in.Take(kFileHeaderSize));
  if (fileHeader.U8() != 'B' || fileHeader.U8() != 'M') NotValid();
  fileHeader.Skip(8);  // file size and reserved words: not trusted
  layout.pixelOffset = fileHeader.U32();

  layout.headerSize = in.U32();
  if (!IsKnownHeaderSize(layout.headerSize)) NotValid();
  ByteCursor header(in.Take(layout.headerSize - 4));
  std::int64_t width = 0;
  std::int64_t height = 0;
  int planes = 0;
  if (layout.Core()) {
    width = header.U16();
    height = header.U16();
    planes = header.U16();
    layout.bitCount = header.U16();
  } else {
    width = header.I32();
    height = header.I32();
    planes = header.U16();
    layout.bitCount = header.U16();
    layout.compression = header.U32();
    header.Skip(12);  // image size (not trusted) and resolution
    layout.coloursUsed = header.U32();
    header.Skip(4);  // important colours
    if (layout.headerSize >= kFirstHeaderWithMasks)
      for (std::uint32_t& mask : layout.headerMasks) mask = header.U32();
  }
  if (planes != 1 || !IsKnownBitCount(layout.bitCount) || !CompressionFitsDepth(layout.compression, layout.bitCount))
    NotValid();
  CheckDimensions(layout, width, height, limits);
  return layout;
}

// One colour channel of a direct-colour pixel: a contiguous run of bits, possibly empty.
class Channel {
 public:
  explicit Channel(std::uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    bits_ = std::popcount(mask);
    const std::uint32_t run = mask >> shift_;
    if ((run & (run + 1)) != 0) NotValid();  // a hole in the mask
  }

  // Narrow channels are widened by repeating their bits (5 bits: v << 3 | v >> 2), so that
  // full intensity stays full; wide ones keep their top 8 bits.
  std::uint8_t Of(std::uint32_t pixel) const {
    if (bits_ == 0) return 0;
    const std::uint32_t value = (pixel & mask_) >> shift_;
    if (bits_ >= 8) return static_cast<std::uint8_t>(value >> (bits_ - 8));
    std::uint32_t wide = 0;
    for (int shift = 8 - bits_; shift > -bits_; shift -= bits_) wide |= shift >= 0 ? value << shift : value >> -shift;
    return static_cast<std::uint8_t>(wide);
  }

 private:
  std::uint32_t mask_ = 0;
  int shift_ = 0;
  int bits_ = 0;
};

struct DirectFormat {
  Channel red, green, blue;
  Colour ColourOf(std::uint32_t pixel) const { return MakeColour(red.Of(pixel), green.Of(pixel), blue.Of(pixel)); }
};

// The channel layout of a 16-, 24- or 32-bit picture. Without bit fields 16 bits are 5-5-5
// (top bit unused) and 24 or 32 bits are blue, green, red bytes (a fourth byte is ignored).
// Bit-field masks follow a 40-byte header as 12 bytes of their own; larger headers hold them.
// Masks that overlap, or that reach past the pixel's own bits, describe no picture.
DirectFormat ReadDirectFormat(ByteCursor& in, const BmpLayout& layout) {
  std::array<std::uint32_t, 3> masks{};
  if (layout.compression != kBitFields)
    masks = layout.bitCount == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                  : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
  else if (layout.headerSize == kInfoHeaderSize)
    for (std::uint32_t& mask : masks) mask = in.U32();
  else
    masks = layout.headerMasks;
  const std::uint32_t pixelBits = layout.bitCount == 32 ? 0xFFFFFFFF : (1u << layout.bitCount) - 1;
  if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0 ||
      ((masks[0] | masks[1] | masks[2]) & ~pixelBits) != 0)
    NotValid();
  return {Channel(masks[0]), Channel(masks[1]), Channel(masks[2])};
}

// A 1-bit picture shows only black and white: each table entry becomes whichever of the two it
// is nearer in brightness, so a black-and-white table in either order reads as stored.
Colour BlackOrWhite(Colour colour) {
  const int brightness = (299 * RedOf(colour) + 587 * GreenOf(colour) + 114 * BlueOf(colour)) / 1000;
  return brightness >= 128 ? kWhite : kBlack;
}

// Entries past those stored stay black, so any pixel index reads some colour.
using ColourTable = std::array<Colour, 256>;

// Reads the entries the header asks for (clrUsed, or all 2^bpp when 0, never more), but only
// as many as fit before the pixel data: files with shorter tables exist.
ColourTable ReadColourTable(ByteCursor& in, const BmpLayout& layout) {
  const std::size_t capacity = std::size_t{1} << layout.bitCount;
  const std::size_t wanted = layout.coloursUsed == 0 ? capacity : std::min<std::size_t>(layout.coloursUsed, capacity);
  const std::size_t entrySize = layout.Core() ? 3 : 4;
  const std::size_t entries = std::min(wanted, (layout.pixelOffset - in.Position()) / entrySize);
  ColourTable table{};
  for (std::size_t i = 0; i < entries; ++i) {
    const auto entry = in.Take(entrySize);
    table[i] = MakeColour(entry[2], entry[1], entry[0]);
    if (layout.bitCount == 1) table[i] = BlackOrWhite(table[i]);
  }
  return table;
}

std::size_t StoredRowBytes(const BmpLayout& layout) {
  return (static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.bitCount) + 31) / 32 * 4;
}

// Uncompressed rows, each padded to 4 bytes; colourAt(row, x) gives pixel x of a stored row.
template <typename ColourAt>
Picture DecodeRows(ByteCursor& in, const BmpLayout& layout, ColourAt colourAt) {
  const std::size_t rowBytes = StoredRowBytes(layout);
  if (in.Remaining() / rowBytes < static_cast<std::size_t>(layout.height)) throw Error(kStreamReadError);
  Picture picture = FilledPicture(layout.width, layout.height, kBlack);
  for (int stored = 0; stored < layout.height; ++stored) {
    const std::span<const std::uint8_t> row = in.Take(rowBytes);
    const int y = layout.topDown ? stored : layout.height - 1 - stored;
    Colour* out = picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.width);
    for (int x = 0; x < layout.width; ++x) out[x] = colourAt(row, static_cast<std::size_t>(x));
  }
  return picture;
}

std::uint8_t IndexAt(std::span<const std::uint8_t> row, std::size_t x, int bits) {
  const std::size_t bit = x * static_cast<std::size_t>(bits);
  const int shift = 8 - bits - static_cast<int>(bit % 8);
  return static_cast<std::uint8_t>((row[bit / 8] >> shift) & ((1u << bits) - 1));
}

std::uint32_t LittleEndianAt(std::span<const std::uint8_t> row, std::size_t offset, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes; i-- > 0;) value = value << 8 | row[offset + static_cast<std::size_t>(i)];
  return value;
}

// 16, 24 and 32 bits: each pixel a little-endian word split by the channel masks.
Picture DecodeDirect(ByteCursor& in, const BmpLayout& layout, const DirectFormat& format) {
  const auto bytes = static_cast<std::size_t>(layout.bitCount / 8);
  return DecodeRows(in, layout, [&](auto row, std::size_t x) {
    return format.ColourOf(LittleEndianAt(row, bytes * x, static_cast<int>(bytes)));
  });
}

// Where the next RLE pixel goes. Rows count from the bottom as stored; everything that would
// land right of the last column is dropped, and x stops growing there so no count can overflow.
class RlePen {
 public:
  explicit RlePen(Picture& picture) : picture_(picture) {}

  bool PastLastRow() const { return row_ >= picture_.height; }
  void Put(Colour colour) {
    if (x_ >= picture_.width) return;
    const auto y = static_cast<std::size_t>(picture_.height - 1 - row_);
    picture_.pixels[y * static_cast<std::size_t>(picture_.width) + static_cast<std::size_t>(x_++)] = colour;
  }
  void EndLine() {
    x_ = 0;
    ++row_;
  }
  void Move(int right, int up) {
    x_ = std::min(picture_.width, x_ + right);
    row_ += up;
  }

 private:
  Picture& picture_;
  int x_ = 0;
  int row_ = 0;
};

std::uint8_t NibbleAt(std::uint8_t byte, int i) { return i % 2 == 0 ? byte >> 4 : byte & 0x0F; }

// RLE8 and RLE4. Pixels the stream never sets keep colour-table entry 0. Decoding stops at
// the end-of-bitmap marker or once the stream has moved below the last row; data that ends
// before either is a cut file and fails with "Stream read error", as uncompressed data does.
Picture DecodeRle(ByteCursor& in, const BmpLayout& layout, const ColourTable& table) {
  Picture picture = FilledPicture(layout.width, layout.height, table[0]);
  RlePen pen(picture);
  const bool four = layout.compression == kRle4;
  while (!pen.PastLastRow()) {
    const int count = in.U8();
    const std::uint8_t code = in.U8();
    if (count > 0) {
      for (int i = 0; i < count; ++i) pen.Put(table[four ? NibbleAt(code, i) : code]);
    } else if (code == 0) {
      pen.EndLine();
    } else if (code == 1) {
      break;
    } else if (code == 2) {
      const int right = in.U8();
      pen.Move(right, in.U8());
    } else {
      const std::span<const std::uint8_t> run = in.Take(four ? (code + 1u) / 2 : code);
      for (int i = 0; i < code; ++i)
        pen.Put(table[four ? NibbleAt(run[static_cast<std::size_t>(i / 2)], i) : run[static_cast<std::size_t>(i)]]);
      if (run.size() % 2 != 0) in.Skip(1);  // absolute runs are padded to a 16-bit boundary
    }
  }
  return picture;
}

}  // namespace

Picture DecodeBmp(std::span<const std::uint8_t> file, const PictureLimits& limits) {
  ByteCursor in(file);
  const BmpLayout layout = ReadHeaders(in, limits);
  if (layout.bitCount > 8) {
    const DirectFormat format = ReadDirectFormat(in, layout);
    if (layout.pixelOffset < in.Position()) NotValid();
    in.Seek(layout.pixelOffset);  // past any colour table: it plays no part in the colours
    return DecodeDirect(in, layout, format);
  }
  if (layout.pixelOffset < in.Position()) NotValid();
  const ColourTable table = ReadColourTable(in, layout);
  in.Seek(layout.pixelOffset);
  if (layout.Rle()) return DecodeRle(in, layout, table);
  return DecodeRows(in, layout, [&](auto row, std::size_t x) { return table[IndexAt(row, x, layout.bitCount)]; });
}

}  // namespace kanvik
