// Prints the printed symbols' pixel rows for the font generator (make_symbol_font.py): one line a
// glyph, its size, then its rows from the top, each a hexadecimal number whose most significant
// used bit is column 0. The 32 symbols of the scheme come first, then the extra one.
#include <cstdio>

#include "glyphs/glyph_data.h"

int main() {
  for (int n = 0; n < kanvik::kPrintedSymbolCount; ++n) {
    const kanvik::GlyphRows& glyph = kanvik::PrintedSymbolRows(n);
    std::printf("%d", glyph.size);
    for (int y = 0; y < glyph.size; ++y)
      std::printf(" %x", static_cast<unsigned>(glyph.rows[static_cast<std::size_t>(y)]));
    std::printf("\n");
  }
  return 0;
}
