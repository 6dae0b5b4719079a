#include "scheme/scheme_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

namespace kanvik {
namespace {

// After all cells are drawn, each cell's 11 x 11 block (its square's column 11 and row 11 are
// covered by the later neighbours) holds the square's rows and columns 0 to 10 with the
// symbol ANDed in. So a pixel row of the scheme is the cells' 11-pixel row patterns side by
// side, and each pattern depends only on the symbol and the row within the cell.
constexpr int kBlock = kCellPitch;
using RowPatterns = std::array<std::array<std::uint16_t, kSymbolCount>, kBlock>;

// Bit 10 is the block's column 0; a 1 bit is white, as in the image.
std::uint16_t WhiteBits(const MonoImage& glyph, int y, int count) {
  std::uint16_t bits = 0;
  for (int x = 0; x < count; ++x) bits = static_cast<std::uint16_t>((bits << 1) | (glyph.IsWhite(x, y) ? 1 : 0));
  return bits;
}

RowPatterns MakeRowPatterns(const GlyphSet& glyphs) {
  RowPatterns patterns{};
  const MonoImage& square = glyphs.Frame(kCellSquare);
  for (int r = 0; r < kBlock; ++r) {
    const std::uint16_t squareRow = WhiteBits(square, r, kBlock);
    for (int n = 0; n < kSymbolCount; ++n) {
      // The symbol's row r - 1 lies at block columns 1 to 10, i.e. bits 9 to 0.
      const std::uint16_t symbolRow = r == 0 ? std::uint16_t{0x3FF} : WhiteBits(glyphs.Symbol(n), r - 1, kSymbolSize);
      patterns[static_cast<std::size_t>(r)][static_cast<std::size_t>(n)] =
          static_cast<std::uint16_t>(squareRow & (symbolRow | 0x400));
    }
  }
  return patterns;
}

std::uint64_t SwapBytes(std::uint64_t word) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_bswap64(word);
#else
  std::uint64_t swapped = 0;
  for (int i = 0; i < 8; ++i) swapped = (swapped << 8) | ((word >> (8 * i)) & 0xFF);
  return swapped;
#endif
}

// One store of a word's bytes, most significant first.
void StoreBigEndian(std::uint8_t* out, std::uint64_t word, std::size_t bytes) {
  if constexpr (std::endian::native == std::endian::little) word = SwapBytes(word);
  std::memcpy(out, &word, bytes);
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
      StoreBigEndian(out_, (acc_ >> pending_) << 32, 4);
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
void RedrawBorderCells(const PictureModel& model, const SymbolAssignment& symbols, const GlyphSet& glyphs,
                       MonoImage& scheme) {
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  const bool wider = scheme.Width() > kBlock * columns;
  const bool higher = scheme.Height() > kBlock * rows;
  const auto redraw = [&](int x, int y) {
    Blit(scheme, kBlock * x, kBlock * y, glyphs.Frame(kCellSquare), RasterOp::Copy);
    Blit(scheme, kBlock * x + 1, kBlock * y + 1, glyphs.Symbol(symbols.SymbolNumber(model.grid.EntryAt(x, y))),
         RasterOp::And);
  };
  for (int y = 0; y < rows; ++y) {
    if (higher && y == rows - 1) {
      for (int x = 0; x < columns; ++x) redraw(x, y);
    } else if (wider) {
      redraw(columns - 1, y);
    }
  }
}

// Where the pattern of two neighbouring cells of colour indices `left` and `right` is kept.
constexpr std::size_t PairIndex(std::size_t left, std::size_t right) { return left * kPaletteSize + right; }

// Each row's pattern for every possible cell byte (flag bits ignored), and for every pair of
// neighbouring colour indices, so the inner loop is one lookup per two cells.
struct RowTables {
  std::array<std::uint16_t, 256> single;
  std::array<std::uint32_t, std::size_t{kPaletteSize} * kPaletteSize> pair;
};
using EntryPatterns = std::array<RowTables, kBlock>;

EntryPatterns MakeEntryPatterns(const RowPatterns& patterns, const std::array<int, kPaletteSize>& numbers) {
  EntryPatterns tables{};
  for (std::size_t r = 0; r < tables.size(); ++r) {
    const auto of = [&](std::size_t b) { return patterns[r][static_cast<std::size_t>(numbers[b & kColourIndexMask])]; };
    for (std::size_t b = 0; b < 256; ++b) tables[r].single[b] = of(b);
    for (std::size_t a = 0; a < kPaletteSize; ++a)
      for (std::size_t b = 0; b < kPaletteSize; ++b)
        tables[r].pair[PairIndex(a, b)] = (std::uint32_t{of(a)} << kBlock) | of(b);
  }
  return tables;
}

// True when the row looks the same whatever the cells hold (the square's own lines).
bool SameForEveryCell(const RowTables& row) {
  return std::all_of(row.single.begin(), row.single.begin() + kPaletteSize,
                     [&](std::uint16_t pattern) { return pattern == row.single[0]; });
}

// 32 cells make exactly 352 bits (11 words), so a group of 32 packs with a fixed layout:
// cell k's pattern goes to bits 11k to 11k + 10, counted from the most significant bit of
// the group. Each 64-bit word is built independently, which keeps the processor busy on
// several words at once instead of one long shift-and-or chain.
constexpr int kGroup = 32;
constexpr int kGroupBytes = kGroup * kBlock / 8;    // 44
constexpr int kGroupWords = (kGroupBytes + 7) / 8;  // 6
constexpr int kPairBits = 2 * kBlock;

template <int J>
void PutPair(const std::uint32_t* pairPattern, const std::uint16_t* pairs, std::uint64_t (&words)[kGroupWords]) {
  constexpr int kBit = kPairBits * J;
  constexpr int kWord = kBit / 64;
  constexpr int kOffset = kBit % 64;
  const std::uint64_t pattern = pairPattern[pairs[J]];
  if constexpr (kOffset + kPairBits <= 64) {
    words[kWord] |= pattern << (64 - kPairBits - kOffset);
  } else {
    words[kWord] |= pattern >> (kOffset + kPairBits - 64);
    words[kWord + 1] |= pattern << (128 - kPairBits - kOffset);
  }
}

template <int... J>
void PutPairs(const std::uint32_t* pairPattern, const std::uint16_t* pairs, std::uint64_t (&words)[kGroupWords],
              std::integer_sequence<int, J...>) {
  (PutPair<J>(pairPattern, pairs, words), ...);
}

template <int... I>
void StoreWords(std::uint8_t* out, const std::uint64_t (&words)[kGroupWords], std::integer_sequence<int, I...>) {
  (StoreBigEndian(out + std::ptrdiff_t{8} * I, words[I], 8), ...);
}

void PackGroup(const std::uint32_t* pairPattern, const std::uint16_t* pairs, std::uint8_t* out) {
  std::uint64_t words[kGroupWords] = {};
  PutPairs(pairPattern, pairs, words, std::make_integer_sequence<int, kGroup / 2>());
  StoreWords(out, words, std::make_integer_sequence<int, kGroupWords - 1>());
  StoreBigEndian(out + std::ptrdiff_t{8} * (kGroupWords - 1), words[kGroupWords - 1],
                 kGroupBytes - 8 * (kGroupWords - 1));
}

// One pixel row of the scheme: `drawnWidth` pixels from the cells' patterns for this row.
// `pairs` holds the pair-table index of each pair of cells in the whole groups of the row,
// the same for all of a cell row's pixel rows.
void PackRow(const RowTables& tables, const std::uint8_t* cells, const std::uint16_t* pairs, int wholeGroups,
             int usedColumns, int drawnWidth, std::uint8_t* row) {
  int x = 0;
  for (int group = 0; group < wholeGroups; ++group, x += kGroup)
    PackGroup(tables.pair.data(), pairs + std::ptrdiff_t{group} * (kGroup / 2),
              row + std::ptrdiff_t{group} * kGroupBytes);
  RowPacker packer(row + std::ptrdiff_t{x / kGroup} * kGroupBytes, drawnWidth - kBlock * x);
  for (; x < usedColumns; ++x) packer.Put(tables.single[cells[x]]);
  packer.Finish();
}

}  // namespace

MonoImage MakeSchemeImage(const PictureModel& model) {
  return {kCellPitch * (model.lastColumn + 1), kCellPitch * (model.lastRow + 1)};
}

void DrawScheme(const PictureModel& model, const SymbolAssignment& symbols, const GlyphSet& glyphs, MonoImage& scheme) {
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  if (columns <= 0 || rows <= 0 || scheme.Empty()) return;

  const RowPatterns patterns = MakeRowPatterns(glyphs);
  std::array<int, kPaletteSize> numbers{};
  for (int i = 0; i < kPaletteSize; ++i) numbers[static_cast<std::size_t>(i)] = symbols.SymbolNumber(i);

  const EntryPatterns byEntry = MakeEntryPatterns(patterns, numbers);
  const int drawnWidth = std::min(scheme.Width(), kBlock * columns);
  const int usedColumns = (drawnWidth + kBlock - 1) / kBlock;
  const int drawnRows = std::min(scheme.Height(), kBlock * rows);
  // Rows that are the same under every cell (the square's dotted and blank lines) are copied
  // from the first row of cells, when the whole row is ours to copy.
  std::array<bool, kBlock> copyable{};
  for (std::size_t r = 0; r < copyable.size(); ++r)
    copyable[r] = SameForEveryCell(byEntry[r]) && drawnWidth == scheme.Width();
  const int wholeGroups = std::min(usedColumns, drawnWidth / kBlock) / kGroup;
  std::vector<std::uint16_t> pairs(static_cast<std::size_t>(wholeGroups * kGroup / 2));
  for (int y = 0; y * kBlock < drawnRows; ++y) {
    const std::uint8_t* cells = model.grid.Data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
    for (std::size_t j = 0; j < pairs.size(); ++j)
      pairs[j] =
          static_cast<std::uint16_t>(PairIndex(cells[2 * j] & kColourIndexMask, cells[2 * j + 1] & kColourIndexMask));
    for (int r = 0; r < kBlock && kBlock * y + r < drawnRows; ++r) {
      std::uint8_t* row = scheme.Row(kBlock * y + r);
      if (y > 0 && copyable[static_cast<std::size_t>(r)]) {
        std::memcpy(row, scheme.Row(r), scheme.Stride());
      } else {
        PackRow(byEntry[static_cast<std::size_t>(r)], cells, pairs.data(), wholeGroups, usedColumns, drawnWidth, row);
      }
    }
  }
  RedrawBorderCells(model, symbols, glyphs, scheme);
}

}  // namespace kanvik
