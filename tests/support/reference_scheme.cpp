/*
 * Draws the scheme cell by cell with two blits each; the square has to come first, since copying
 * it later would wipe out the symbol.
 */
#include "support/reference_scheme.h"

#include "scheme/scheme_image.h"

namespace kanvik::test {

void DrawSchemeByBlits(const PictureModel& model, const SymbolAssignment& symbols, const GlyphSet& glyphs,
                       MonoImage& scheme) {
  // lastRow and lastColumn are themselves drawn.
  for (int y = 0; y <= model.lastRow; ++y) {
    for (int x = 0; x <= model.lastColumn; ++x) {
      Blit(scheme, kCellPitch * x, kCellPitch * y, glyphs.Frame(kCellSquare), RasterOp::Copy);
      Blit(scheme, kCellPitch * x + 1, kCellPitch * y + 1, glyphs.Symbol(symbols.SymbolNumber(model.grid.At(x, y))), RasterOp::And);
    }
  }
}

}  // namespace kanvik::test
