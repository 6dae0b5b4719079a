#pragma once

#include <array>
#include <cstdint>

namespace kanvik {

/// One glyph as drawn: each row a number whose most significant used bit is column 0,
/// a 1 bit ink (black) and a 0 bit paper (white).
struct GlyphRows {
  int size;                            // 10 for symbols, 12 for frame pieces
  std::array<std::uint16_t, 12> rows;  // rows 0 (top) to size - 1
};

constexpr int kSymbolCount = 32;
constexpr int kSymbolSize = 10;
constexpr int kFrameSize = 12;

/// Frame glyph numbers, in the fixed order of the frame set.
enum FrameGlyph : int { kEdgeLeft = 0, kEdgeUpper = 1, kEdgeRight = 2, kEdgeLower = 3, kCellSquare = 4 };
constexpr int kFrameCount = 5;

/// K0 to K31.
extern const std::array<GlyphRows, kSymbolCount> kSymbolRows;

/// The printed chart knows one symbol more than the scheme: an entry that the scheme shows blank
/// but that is stitched needs a symbol of its own on paper, and when every one of the 32 is taken
/// it gets this one (a checker, unlike any of the 32).
constexpr int kExtraSymbol = kSymbolCount;
constexpr int kPrintedSymbolCount = kSymbolCount + 1;
extern const GlyphRows kExtraSymbolRows;
/// The rows of printed symbol n: Kn, or the extra symbol for kExtraSymbol. Throws std::out_of_range
/// past it.
const GlyphRows& PrintedSymbolRows(int n);
/// KW-L, KW-U, KW-R, KW-D, KWADR.
extern const std::array<GlyphRows, kFrameCount> kFrameRows;

}  // namespace kanvik
