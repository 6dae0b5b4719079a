#include "scheme/scheme_image.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kanvik {
namespace {

// After all cells are drawn, each cell's 11 x 11 block (its square's column 11 and row 11 are
// covered by the later neighbours) holds the square's rows and columns 0 to 10 with the
// symbol ANDed in. So a pixel row of the scheme is the cells' 11-pixel row patterns side by
// side, and each pattern depends only on the symbol and the row within the cell.
constexpr int kBlock = kCellPitch;
using RowPatterns = std::array<std::array<std::uint16_t, kSymbolCount>, kBlock>;

// Bit 10 is the block's column 0; a 1 bit is white, as in the image.
std::uint16_t WhiteBits(const MonoImage& glyph, int y, int firstColumn, int count) {
  std::uint16_t bits = 0;
  for (int x = 0; x < count; ++x)
    bits = static_cast<std::uint16_t>((bits << 1) | (glyph.IsWhite(firstColumn + x, y) ? 1 : 0));
  return bits;
}

RowPatterns MakeRowPatterns(const GlyphSet& glyphs) {
  RowPatterns patterns{};
  const MonoImage& square = glyphs.Frame(kCellSquare);
  for (int r = 0; r < kBlock; ++r) {
    const std::uint16_t squareRow = WhiteBits(square, r, 0, kBlock);
    for (int n = 0; n < kSymbolCount; ++n) {
      // The symbol's row r - 1 lies at block columns 1 to 10, i.e. bits 9 to 0.
      const std::uint16_t symbolRow =
          r == 0 ? std::uint16_t{0x3FF} : WhiteBits(glyphs.Symbol(n), r - 1, 0, kSymbolSize);
      patterns[static_cast<std::size_t>(r)][static_cast<std::size_t>(n)] =
          static_cast<std::uint16_t>(squareRow & (symbolRow | 0x400));
    }
  }
  return patterns;
}

// Packs 11-bit patterns most significant bit first into a row of `pixels` pixels; the bits
// between `pixels` and the end of the row are left as they were.
class RowPacker {
 public:
  RowPacker(std::uint8_t* row, int pixels) : out_(row), pixels_(pixels) {}

  void Put(std::uint32_t pattern) {
    acc_ = (acc_ << kBlock) | pattern;
    pending_ += kBlock;
    if (pending_ >= 32) {
      pending_ -= 32;
      const auto word = static_cast<std::uint32_t>(acc_ >> pending_);
      out_[0] = static_cast<std::uint8_t>(word >> 24);
      out_[1] = static_cast<std::uint8_t>(word >> 16);
      out_[2] = static_cast<std::uint8_t>(word >> 8);
      out_[3] = static_cast<std::uint8_t>(word);
      out_ += 4;
      written_ += 32;
    }
  }

  // Writes the pending bits that fall inside the row, keeping the other bits of the last byte.
  void Finish() {
    int keep = std::min(pending_, pixels_ - written_);
    while (keep > 0) {
      const int take = std::min(8, keep);
      const auto bits = static_cast<std::uint8_t>((acc_ >> (pending_ - take)) << (8 - take));
      const auto mask = static_cast<std::uint8_t>(0xFF00 >> take);
      *out_ = static_cast<std::uint8_t>((*out_ & ~mask) | (bits & mask));
      ++out_;
      pending_ -= take;
      keep -= take;
    }
  }

 private:
  std::uint8_t* out_;
  int pixels_;
  int written_ = 0;
  int pending_ = 0;
  std::uint64_t acc_ = 0;
};

// The per-cell blits of the cells in the last column and row, where the image reaches past the
// grid and the squares' 12th column or row stays visible. Drawing them again in their order
// gives the same image, since a square's row 11 and column 11 equal its row 0 and column 0.
void RedrawBorderCells(const PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme,
                       const std::array<int, kPaletteSize>& numbers) {
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  const bool wider = scheme.Width() > kBlock * columns;
  const bool higher = scheme.Height() > kBlock * rows;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      if (!(wider && x == columns - 1) && !(higher && y == rows - 1)) continue;
      const int cell = model.grid.At(x, y) & kColourIndexMask;
      Blit(scheme, kBlock * x, kBlock * y, glyphs.Frame(kCellSquare), RasterOp::Copy);
      Blit(scheme, kBlock * x + 1, kBlock * y + 1,
           glyphs.Symbol(numbers[static_cast<std::size_t>(cell)]), RasterOp::And);
    }
  }
}

}  // namespace

MonoImage MakeSchemeImage(const PictureModel& model) {
  return MonoImage(kCellPitch * (model.lastColumn + 1), kCellPitch * (model.lastRow + 1));
}

void DrawScheme(const PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme) {
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  if (columns <= 0 || rows <= 0 || scheme.Empty()) return;

  const RowPatterns patterns = MakeRowPatterns(glyphs);
  std::array<int, kPaletteSize> numbers{};
  for (int i = 0; i < kPaletteSize; ++i) numbers[static_cast<std::size_t>(i)] = glyphs.SymbolNumber(i);

  const int drawnWidth = std::min(scheme.Width(), kBlock * columns);
  const int usedColumns = (drawnWidth + kBlock - 1) / kBlock;
  std::vector<std::uint16_t> rowOfBlocks(static_cast<std::size_t>(usedColumns));
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* cells = model.grid.Data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
    for (int r = 0; r < kBlock; ++r) {
      const int pixelRow = kBlock * y + r;
      if (pixelRow >= scheme.Height()) return;
      const auto& byNumber = patterns[static_cast<std::size_t>(r)];
      RowPacker packer(scheme.Row(pixelRow), drawnWidth);
      for (int x = 0; x < usedColumns; ++x)
        packer.Put(byNumber[static_cast<std::size_t>(numbers[cells[x] & kColourIndexMask])]);
      packer.Finish();
    }
  }
  RedrawBorderCells(model, glyphs, scheme, numbers);
}

}  // namespace kanvik
