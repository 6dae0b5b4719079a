#pragma once

#include <array>
#include <cstdint>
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

/// Rows of bits DrawScheme ANDs into the pixel rows of one cell row as it draws them, so that
/// ink goes on without another pass over the scheme: pixel row r of the cell row takes row r,
/// or nothing where that is null. Each row of bits holds the scheme's stride and 64 bytes more.
using CellRowInk = std::array<const std::uint8_t*, kCellPitch>;
/// Asked for the ink of each cell row with pixels in the scheme, from the top, before it is
/// drawn (where the scheme reaches past the grid: after all is drawn).
using InkOfCellRow = std::function<void(int cellRow, CellRowInk& ink)>;

/// Paints every cell onto the scheme: the dotted square copied at (11x, 11y), then the cell's
/// symbol ANDed at (11x + 1, 11y + 1), row by row, each cell after its left neighbour, clipped
/// to the image. The result is that of the per-cell blits, built a whole pixel row at a time.
/// `ink`, if given, adds each cell row's ink to its 11 pixel rows.
void DrawScheme(const PictureModel& model, const SymbolAssignment& symbols, const GlyphSet& glyphs, MonoImage& scheme,
                SchemeLoop loop = SchemeLoop::Fastest, const InkOfCellRow& ink = {});

}  // namespace kanvik
