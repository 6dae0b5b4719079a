#include "scheme/scheme_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

// The 32-cells-at-once loop needs AVX-512 with VBMI.
#include "scheme/avx512.h"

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
    // A whole word is stored only when it lies inside the row; the cell that reaches past the
    // row's end is the last one put, and Finish writes what of it falls inside.
    if (pending_ >= 32 && written_ + 32 <= pixels_) {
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

// Each row's pattern for every possible cell byte (flag bits ignored).
struct RowTables {
  std::array<std::uint16_t, 256> single;
};
using EntryPatterns = std::array<RowTables, kBlock>;
// And for every pair of neighbouring colour indices, so that the portable loop makes one
// lookup per two cells.
using PairPatterns = std::array<std::array<std::uint32_t, std::size_t{kPaletteSize} * kPaletteSize>, kBlock>;

EntryPatterns MakeEntryPatterns(const RowPatterns& patterns, const std::array<int, kPaletteSize>& numbers) {
  EntryPatterns tables{};
  for (std::size_t r = 0; r < tables.size(); ++r)
    for (std::size_t b = 0; b < 256; ++b)
      tables[r].single[b] = patterns[r][static_cast<std::size_t>(numbers[b & kColourIndexMask])];
  return tables;
}

PairPatterns MakePairPatterns(const EntryPatterns& byEntry) {
  PairPatterns pairs{};
  for (std::size_t r = 0; r < pairs.size(); ++r)
    for (std::size_t a = 0; a < kPaletteSize; ++a)
      for (std::size_t b = 0; b < kPaletteSize; ++b)
        pairs[r][PairIndex(a, b)] = (std::uint32_t{byEntry[r].single[a]} << kBlock) | byEntry[r].single[b];
  return pairs;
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

// The pixel rows of one cell row whose patterns are the same under every cell are copied from
// the first cell row instead (the square's dotted and blank lines), when the whole row is ours.
struct RowPlan {
  const EntryPatterns* byEntry;
  std::array<bool, kBlock> copyable;
  int usedColumns;  // cells that reach into the drawn width
  int drawnWidth;   // pixels of each row drawn
  int drawnRows;
  int wholeGroups;  // groups of kGroup cells wholly inside the drawn width
  const InkOfCellRow* ink;  // asked for each cell row's ink as it is drawn, if any
};

// ANDs one cell row's ink into its pixel rows already drawn.
void AndCellRow(MonoImage& scheme, int y, const CellRowInk& ink, int drawnRows) {
  for (int r = 0; r < kBlock && kBlock * y + r < drawnRows; ++r)
    if (ink[static_cast<std::size_t>(r)] != nullptr)
      AndBytes(scheme.Row(kBlock * y + r), ink[static_cast<std::size_t>(r)], scheme.Stride());
}

// Where the rows copied from the first cell row come from: the scheme itself, or, where ink
// goes on as the rows are drawn, a copy of them taken before the first cell row's ink.
class FirstCellRow {
 public:
  const std::uint8_t* Row(const MonoImage& scheme, int r) const {
    return kept_.empty() ? scheme.Row(r) : kept_.data() + static_cast<std::size_t>(r) * scheme.Stride();
  }

  void Keep(const MonoImage& scheme, int rows) {
    kept_.assign(scheme.Row(0), scheme.Row(0) + static_cast<std::size_t>(rows) * scheme.Stride());
  }

 private:
  std::vector<std::uint8_t> kept_;
};

// One pixel row of the scheme: `drawnWidth` pixels from the cells' patterns for this row.
// `pairs` holds the pair-table index of each pair of cells in the whole groups of the row,
// the same for all of a cell row's pixel rows.
void PackRow(const RowTables& tables, const std::uint32_t* pairPatterns, const std::uint8_t* cells,
             const std::uint16_t* pairs, const RowPlan& plan, std::uint8_t* row) {
  int x = 0;
  for (int group = 0; group < plan.wholeGroups; ++group, x += kGroup)
    PackGroup(pairPatterns, pairs + std::ptrdiff_t{group} * (kGroup / 2),
              row + std::ptrdiff_t{group} * kGroupBytes);
  RowPacker packer(row + std::ptrdiff_t{x / kGroup} * kGroupBytes, plan.drawnWidth - kBlock * x);
  for (; x < plan.usedColumns; ++x) packer.Put(tables.single[cells[x]]);
  packer.Finish();
}

// The plain loop, for every processor: two cells a table lookup.
void DrawCellRowsPortable(const PictureModel& model, const RowPlan& plan, MonoImage& scheme) {
  const int columns = model.lastColumn + 1;
  const PairPatterns pairPatterns = MakePairPatterns(*plan.byEntry);
  std::vector<std::uint16_t> pairs(static_cast<std::size_t>(plan.wholeGroups * kGroup / 2));
  FirstCellRow first;
  for (int y = 0; y * kBlock < plan.drawnRows; ++y) {
    CellRowInk ink{};
    if (plan.ink != nullptr) (*plan.ink)(y, ink);
    const std::uint8_t* cells = model.grid.Data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
    for (std::size_t j = 0; j < pairs.size(); ++j)
      pairs[j] =
          static_cast<std::uint16_t>(PairIndex(cells[2 * j] & kColourIndexMask, cells[2 * j + 1] & kColourIndexMask));
    for (int r = 0; r < kBlock && kBlock * y + r < plan.drawnRows; ++r) {
      std::uint8_t* row = scheme.Row(kBlock * y + r);
      if (y > 0 && plan.copyable[static_cast<std::size_t>(r)]) {
        std::memcpy(row, first.Row(scheme, r), scheme.Stride());
      } else {
        PackRow((*plan.byEntry)[static_cast<std::size_t>(r)], pairPatterns[static_cast<std::size_t>(r)].data(), cells,
                pairs.data(), plan, row);
      }
    }
    if (plan.ink == nullptr) continue;
    if (y == 0) first.Keep(scheme, std::min(kBlock, plan.drawnRows));
    AndCellRow(scheme, y, ink, plan.drawnRows);
  }
}

#if KANVIK_SCHEME_AVX512
// GCC 12 takes the intrinsics' deliberately undefined pass-through vectors for uninitialised ones.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// 32 cells at once: one word permute looks up the 32 cells' 11-bit patterns in the row's table
// of 32 (one register), a multiply-add joins neighbours into 22 bits, shifts join those into
// 44 bits per 64-bit lane, and two byte permutes lay the lanes out as the 44 bytes of the
// group, most significant bit first. Lane 2m's 44 bits go to bytes 11m to 11m + 5 (the last
// one's high half), lane 2m + 1's to the low half of byte 11m + 5 and bytes 11m + 6 to 11m + 10.
struct GroupLayout {
  __m512i leftRight;   // words 2048, 1: the left cell of each pair above the right one
  __m512i shiftUp;     // per lane: how far the left 22 bits move up (42 even, 38 odd)
  __m512i shiftDown;   // per lane: how far the right 22 bits move down (12 even, 16 odd)
  __m512i rightBits;   // per lane: where the right 22 bits end up
  __m512i fromLanes;   // output byte -> lane byte (byte 11m + 5: the even lane's share)
  __m512i sharedByte;  // output byte 11m + 5 -> the odd lane's share
  __mmask64 shared;    // the bytes 11m + 5
};

constexpr __mmask64 kGroupByteMask = (__mmask64{1} << kGroupBytes) - 1;

KANVIK_AVX512_TARGET GroupLayout MakeGroupLayout() {
  alignas(64) std::array<std::int16_t, 32> leftRight{};
  alignas(64) std::array<std::uint64_t, 8> up{};
  alignas(64) std::array<std::uint64_t, 8> down{};
  alignas(64) std::array<std::uint64_t, 8> right{};
  alignas(64) std::array<std::uint8_t, 64> from{};
  alignas(64) std::array<std::uint8_t, 64> sharedFrom{};
  __mmask64 shared = 0;
  for (std::size_t k = 0; k < leftRight.size(); ++k) leftRight[k] = k % 2 == 0 ? 2048 : 1;
  for (std::size_t lane = 0; lane < up.size(); ++lane) {
    const bool even = lane % 2 == 0;
    up[lane] = even ? 42 : 38;
    down[lane] = even ? 12 : 16;
    right[lane] = ((std::uint64_t{1} << 22) - 1) << (even ? 20 : 16);
  }
  for (std::size_t m = 0; m < 4; ++m) {
    for (std::size_t j = 0; j < 6; ++j) from[11 * m + j] = static_cast<std::uint8_t>(16 * m + 7 - j);
    for (std::size_t j = 0; j < 5; ++j) from[11 * m + 6 + j] = static_cast<std::uint8_t>(16 * m + 8 + 6 - j);
    sharedFrom[11 * m + 5] = static_cast<std::uint8_t>(16 * m + 15);
    shared |= __mmask64{1} << (11 * m + 5);
  }
  return {_mm512_load_si512(leftRight.data()), _mm512_load_si512(up.data()),   _mm512_load_si512(down.data()),
          _mm512_load_si512(right.data()),     _mm512_load_si512(from.data()), _mm512_load_si512(sharedFrom.data()),
          shared};
}

// The 44 bytes of a group of 32 cells (`cells`, 16-bit colour indices) in a row whose table of
// patterns by colour index is `patterns`; bytes 44 to 63 are zero.
KANVIK_AVX512_TARGET inline __m512i GroupBytes(const GroupLayout& layout, __m512i patterns, __m512i cells) {
  const __m512i single = _mm512_permutexvar_epi16(cells, patterns);  // uses the low 5 bits: no flags
  const __m512i pairs = _mm512_madd_epi16(single, layout.leftRight);
  const __m512i left = _mm512_sllv_epi64(pairs, layout.shiftUp);
  const __m512i right = _mm512_srlv_epi64(pairs, layout.shiftDown);
  const __m512i lanes = _mm512_ternarylogic_epi64(left, right, layout.rightBits, 0xF8);  // a | (b & c)
  const __m512i bytes = _mm512_maskz_permutexvar_epi8(kGroupByteMask, layout.fromLanes, lanes);
  return _mm512_or_si512(bytes, _mm512_maskz_permutexvar_epi8(layout.shared, layout.sharedByte, lanes));
}

// Cell rows `from` to `to` - 1, with `ink` (if any) ANDed in as each group is stored; the rows
// under every cell alike are copied from `firstRows`.
// `words` is work space of kGroup words for each whole group (a pointer and a count, which
// the stores cannot be taken to change, unlike a vector's).
KANVIK_AVX512_TARGET void DrawCellRangeAvx512(const PictureModel& model, const RowPlan& plan, MonoImage& scheme,
                                              int from, int to, std::uint16_t* words, const CellRowInk* ink,
                                              const std::uint8_t* firstRows) {
  const GroupLayout layout = MakeGroupLayout();
  __m512i patterns[kBlock];
  for (std::size_t r = 0; r < kBlock; ++r) patterns[r] = _mm512_loadu_si512((*plan.byEntry)[r].single.data());
  const int columns = model.lastColumn + 1;
  // The cells after the whole groups: fewer than 32 whole ones and perhaps one cut by the width.
  const int tailCells = plan.usedColumns - kGroup * plan.wholeGroups;
  const int tailBits = plan.drawnWidth - kGroup * kBlock * plan.wholeGroups;
  const __mmask64 tailMask = (__mmask64{1} << tailCells) - 1;
  const auto tailBytes = static_cast<std::size_t>(tailBits / 8);
  const int tailLastBits = tailBits % 8;
  const auto tailLastMask = static_cast<std::uint8_t>(0xFF00 >> tailLastBits);
  // Each cell row's colour indices widened to 16 bits once, for all its pixel rows.
  const std::size_t wordCount = static_cast<std::size_t>(kGroup) * static_cast<std::size_t>(plan.wholeGroups);
  for (int y = from; y < to; ++y) {
    const std::uint8_t* cells = model.grid.Data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
    for (std::size_t g = 0; g < wordCount; g += kGroup)
      _mm512_storeu_si512(words + g, _mm512_cvtepu8_epi16(_mm256_loadu_si256(
                                                    reinterpret_cast<const __m256i*>(cells + g))));
    const __m512i tailGroup = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(
        _mm512_maskz_loadu_epi8(tailMask, cells + std::ptrdiff_t{kGroup} * plan.wholeGroups)));
    for (int r = 0; r < kBlock && kBlock * y + r < plan.drawnRows; ++r) {
      std::uint8_t* row = scheme.Row(kBlock * y + r);
      const std::uint8_t* rowInk = ink != nullptr ? (*ink)[static_cast<std::size_t>(r)] : nullptr;
      if (y > 0 && plan.copyable[static_cast<std::size_t>(r)]) {
        std::memcpy(row, firstRows + static_cast<std::size_t>(r) * scheme.Stride(), scheme.Stride());
        if (rowInk != nullptr) AndBytes(row, rowInk, scheme.Stride());
        continue;
      }
      const __m512i rowPatterns = patterns[static_cast<std::size_t>(r)];
      std::uint8_t* out = row;
      if (rowInk == nullptr) {
        for (std::size_t g = 0; g < wordCount; g += kGroup, out += kGroupBytes)
          _mm512_mask_storeu_epi8(out, kGroupByteMask, GroupBytes(layout, rowPatterns, _mm512_loadu_si512(words + g)));
      } else {
        for (std::size_t g = 0; g < wordCount; g += kGroup, out += kGroupBytes)
          _mm512_mask_storeu_epi8(out, kGroupByteMask,
                                  _mm512_and_si512(GroupBytes(layout, rowPatterns, _mm512_loadu_si512(words + g)),
                                                   _mm512_loadu_si512(rowInk + (out - row))));
      }
      if (tailBits <= 0) continue;
      alignas(64) std::array<std::uint8_t, 64> last{};
      __m512i lastBytes = GroupBytes(layout, rowPatterns, tailGroup);
      if (rowInk != nullptr) lastBytes = _mm512_and_si512(lastBytes, _mm512_loadu_si512(rowInk + (out - row)));
      _mm512_store_si512(last.data(), lastBytes);
      std::memcpy(out, last.data(), tailBytes);
      if (tailLastBits != 0)
        out[tailBytes] = static_cast<std::uint8_t>((out[tailBytes] & ~tailLastMask) | (last[tailBytes] & tailLastMask));
    }
  }
}

// Every cell row in one go, or, where ink is asked for, one at a time: a call there leaves no
// vector register alive through the hot loop. The first cell row is kept before its ink.
void DrawCellRowsAvx512(const PictureModel& model, const RowPlan& plan, MonoImage& scheme) {
  std::vector<std::uint16_t> cellWords(static_cast<std::size_t>(kGroup) * static_cast<std::size_t>(plan.wholeGroups));
  const int cellRows = (plan.drawnRows + kBlock - 1) / kBlock;
  if (plan.ink == nullptr) {
    DrawCellRangeAvx512(model, plan, scheme, 0, cellRows, cellWords.data(), nullptr, scheme.Row(0));
    return;
  }
  FirstCellRow first;
  for (int y = 0; y < cellRows; ++y) {
    CellRowInk ink{};
    (*plan.ink)(y, ink);
    if (y > 0) {
      DrawCellRangeAvx512(model, plan, scheme, y, y + 1, cellWords.data(), &ink, first.Row(scheme, 0));
      continue;
    }
    DrawCellRangeAvx512(model, plan, scheme, 0, 1, cellWords.data(), nullptr, scheme.Row(0));
    first.Keep(scheme, std::min(kBlock, plan.drawnRows));
    AndCellRow(scheme, 0, ink, plan.drawnRows);
  }
}

bool HasAvx512Loop() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
}
#pragma GCC diagnostic pop
#endif

}  // namespace

MonoImage MakeSchemeImage(const PictureModel& model) {
  return {kCellPitch * (model.lastColumn + 1), kCellPitch * (model.lastRow + 1)};
}

bool HasSimdSchemeLoop() {
#if KANVIK_SCHEME_AVX512
  return HasAvx512Loop();
#else
  return false;
#endif
}

void DrawScheme(const PictureModel& model, const SymbolAssignment& symbols, const GlyphSet& glyphs, MonoImage& scheme,
                SchemeLoop loop, const InkOfCellRow& ink) {
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  if (columns <= 0 || rows <= 0 || scheme.Empty()) return;

  const RowPatterns patterns = MakeRowPatterns(glyphs);
  std::array<int, kPaletteSize> numbers{};
  for (int i = 0; i < kPaletteSize; ++i) numbers[static_cast<std::size_t>(i)] = symbols.SymbolNumber(i);

  const EntryPatterns byEntry = MakeEntryPatterns(patterns, numbers);
  RowPlan plan{};
  plan.byEntry = &byEntry;
  plan.drawnWidth = std::min(scheme.Width(), kBlock * columns);
  plan.usedColumns = (plan.drawnWidth + kBlock - 1) / kBlock;
  plan.drawnRows = std::min(scheme.Height(), kBlock * rows);
  for (std::size_t r = 0; r < plan.copyable.size(); ++r)
    plan.copyable[r] = SameForEveryCell(byEntry[r]) && plan.drawnWidth == scheme.Width();
  plan.wholeGroups = std::min(plan.usedColumns, plan.drawnWidth / kBlock) / kGroup;
  // Where the border cells are drawn again at the end, the ink goes on after that.
  const bool bordersRedrawn = scheme.Width() > kBlock * columns || scheme.Height() > kBlock * rows;
  plan.ink = ink && !bordersRedrawn ? &ink : nullptr;
#if KANVIK_SCHEME_AVX512
  if (loop == SchemeLoop::Fastest && HasAvx512Loop()) {
    DrawCellRowsAvx512(model, plan, scheme);
  } else {
    DrawCellRowsPortable(model, plan, scheme);
  }
#else
  static_cast<void>(loop);
  DrawCellRowsPortable(model, plan, scheme);
#endif
  RedrawBorderCells(model, symbols, glyphs, scheme);
  if (!ink || !bordersRedrawn) return;
  for (int y = 0; y * kBlock < plan.drawnRows; ++y) {
    CellRowInk rowsInk{};
    ink(y, rowsInk);
    AndCellRow(scheme, y, rowsInk, plan.drawnRows);
  }
}

}  // namespace kanvik
