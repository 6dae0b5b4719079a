#pragma once

#include <cairo.h>

#include <span>

namespace kanvik {

/// The first Unicode character of the symbols: symbol k is written as U+E000 + k (the Private
/// Use Area), so that a chart's text reads back as its cells.
constexpr char32_t kFirstSymbolCharacter = 0xE000;

/// KanvikSymbols, the symbol font built from the symbol glyphs (chart/font/make_symbol_font.py),
/// loaded from the bytes compiled into the program through FreeType, so that the PDF surface
/// embeds it as a TrueType font. Symbol k is glyph k + 1 (after .notdef) at U+E000 + k. Each
/// glyph's advance is one em and the font's ascent and descent add up to one em: at a size of
/// one cell, a symbol's box in a PDF reader is its cell.
class SymbolFont {
 public:
  /// Throws Error when FreeType cannot load the font.
  SymbolFont();
  ~SymbolFont();
  SymbolFont(const SymbolFont&) = delete;
  SymbolFont& operator=(const SymbolFont&) = delete;

  /// The baseline's depth below the top of a symbol's cell, in ems.
  static constexpr double kAscent = 0.8;
  /// The side of a glyph pixel, in ems: the glyph's 10 x 10 pixels are centred in the em square.
  static constexpr double kInkPixel = 0.096;

  /// Makes the font current on `cr` at a size of `em` user units (a glyph's advance).
  void Select(cairo_t* cr, double em) const;
  /// Shows one line of symbols (glyph numbers) in the current font, the first in the cell whose
  /// top-left corner is (x, y), each `pitch` (the font's size) further right, as one run of text
  /// whose characters are U+E000 + symbol.
  static void ShowRow(cairo_t* cr, std::span<const int> symbols, double x, double y, double pitch);

 private:
  cairo_font_face_t* face_ = nullptr;
};

}  // namespace kanvik
