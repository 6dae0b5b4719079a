#pragma once

#include "glyphs/glyph_set.h"
#include "glyphs/symbol_assignment.h"
#include "raster/mono_image.h"
#include "scheme/picture_model.h"

namespace kanvik::test {

/// The scheme drawn the plain way: for each row, for each cell, the dotted square copied at
/// (11x, 11y) and the cell's symbol ANDed at (11x + 1, 11y + 1), through the clipped blits.
void DrawSchemeByBlits(const PictureModel& model, const SymbolAssignment& symbols, const GlyphSet& glyphs,
                       MonoImage& scheme);

}  // namespace kanvik::test
