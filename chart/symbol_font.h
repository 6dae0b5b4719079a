#pragma once

#include <cairo.h>

#include <span>

#include "glyphs/glyph_data.h"

namespace kanvik {

/// The first Unicode character of the symbols: symbol k is written as U+E000 + k (the Private
/// Use Area), so that a chart's text reads back as its cells.
constexpr char32_t kFirstSymbolCharacter = 0xE000;

/// The 32 symbol glyphs as a cairo user font: glyph k is K<k>, drawn from its pixels as filled
/// rectangles in a square of one em, an 11th of the em a pixel, centred like the glyph in its
/// scheme cell. The PDF surface writes it as one Type 3 font, each glyph defined once, as long as
/// it is always used at the same size.
class SymbolFont {
 public:
  SymbolFont();
  ~SymbolFont();
  SymbolFont(const SymbolFont&) = delete;
  SymbolFont& operator=(const SymbolFont&) = delete;

  /// Makes the font current on `cr` at a size of `em` user units (a glyph's advance).
  void Select(cairo_t* cr, double em) const;
  /// Shows one line of symbols (glyph numbers) starting at (x, y), the top-left corner of the
  /// first, `pitch` apart, as one run of text whose characters are U+E000 + symbol.
  static void ShowRow(cairo_t* cr, std::span<const int> symbols, double x, double y, double pitch);

 private:
  cairo_font_face_t* face_;
};

}  // namespace kanvik
