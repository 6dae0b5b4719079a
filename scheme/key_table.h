#pragma once

#include <array>

#include "glyphs/glyph_set.h"
#include "glyphs/symbol_assignment.h"
#include "raster/colour_image.h"
#include "scheme/picture_model.h"

namespace kanvik {

constexpr int kTableWidth = 420;
constexpr int kTableHeight = 129;

/// One rectangle per palette entry, its vertical pair stored Top > Bottom.
using TableCells = std::array<StoredRect, kPaletteSize>;

/// Entry i in column i mod 16 and band i div 16: Left = 12 + 25c, Right = Left + 25,
/// Top = 80r + 40, Bottom = Top - 50.
TableCells LayOutTable();

/// Paints all 32 entries: each entry's colour block, then its symbol copied at (Left + 5, Top - 25).
void DrawTable(const TableCells& cells, const Palette& palette, const SymbolAssignment& symbols, const GlyphSet& glyphs,
               ColourImage& table);

/// The entry under (x, y): Left < x < Right and Bottom < y < Top, all strict; -1 for none.
int EntryAt(const TableCells& cells, int x, int y);

}  // namespace kanvik
