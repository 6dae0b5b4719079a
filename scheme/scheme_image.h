#pragma once

#include <functional>

#include "glyphs/glyph_set.h"
#include "glyphs/symbol_assignment.h"
#include "raster/mono_image.h"
#include "scheme/picture_model.h"

namespace kanvik {

/// Pixels between neighbouring cells of the scheme.
constexpr int kCellPitch = 11;

/// A white 1-bit image of 11 pixels per cell in each direction (no pixels for an empty model).
MonoImage MakeSchemeImage(const PictureModel& model);

/// Which loop DrawScheme runs: the fastest this processor has (32 cells at once with AVX-512
/// where present), or the portable one that every processor runs. Both give the same image.
enum class SchemeLoop { Fastest, Portable };

/// True when this processor runs a faster loop than the portable one.
bool HasSimdSchemeLoop();

/// Told while DrawScheme runs that the scheme's first `rows` pixel rows are drawn and will not
/// change again, so that the caller may draw over them while they are still in the cache.
using RowsDrawn = std::function<void(int rows)>;

/// Paints every cell onto the scheme: the dotted square copied at (11x, 11y), then the cell's
/// symbol ANDed at (11x + 1, 11y + 1), row by row, each cell after its left neighbour, clipped
/// to the image. The result is that of the per-cell blits, built a whole pixel row at a time.
/// `drawn`, if given, is called after each cell row with the rows done (all at once at the end
/// where the scheme reaches past the grid), last with the scheme's height.
void DrawScheme(const PictureModel& model, const SymbolAssignment& symbols, const GlyphSet& glyphs, MonoImage& scheme,
                SchemeLoop loop = SchemeLoop::Fastest, const RowsDrawn& drawn = {});

}  // namespace kanvik
