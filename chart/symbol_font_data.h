#pragma once

#include <span>

namespace kanvik {

/// The bytes of KanvikSymbols, the chart's symbol font (a TrueType file built from the symbol
/// glyphs by chart/font/make_symbol_font.py when the program is built).
std::span<const unsigned char> SymbolFontBytes();

}  // namespace kanvik
