/*
 * Lays out, paints and hit-tests the palette key; painting and lookup agree only when given the
 * same cells.
 */
#include "scheme/key_table.h"

namespace kanvik {

TableCells LayOutTable() {
  TableCells cells{};
  for (int i = 0; i < kPaletteSize; ++i) {
    // Entry 17 falls in column 1 of band 1: left 37, right 62, top 120, bottom 70.
    const int column = i % 16;
    const int band = i / 16;
    StoredRect& cell = cells[static_cast<std::size_t>(i)];
    cell.left = 12 + 25 * column;
    cell.right = cell.left + 25;
    cell.top = 80 * band + 40;
    cell.bottom = cell.top - 50;
  }
  return cells;
}

void DrawTable(const TableCells& cells, const Palette& palette, const SymbolAssignment& symbols, const GlyphSet& glyphs,
               ColourImage& table) {
  for (int i = 0; i < kPaletteSize; ++i) {
    const StoredRect& cell = cells[static_cast<std::size_t>(i)];
    FillRect(table, cell, palette[static_cast<std::size_t>(i)]);
    // The symbol goes on after the fill, which would otherwise cover it.
    CopyGlyph(table, cell.left + 5, cell.top - 25, glyphs.Symbol(symbols.SymbolNumber(i)));
  }
}

int EntryAt(const TableCells& cells, int x, int y) {
  for (int i = 0; i < kPaletteSize; ++i) {
    const StoredRect& cell = cells[static_cast<std::size_t>(i)];
    // Neighbouring cells share an edge, so x = 37 hits neither column 0 nor column 1.
    if (cell.left < x && x < cell.right && cell.bottom < y && y < cell.top) return i;
  }
  return -1;
}

}  // namespace kanvik
