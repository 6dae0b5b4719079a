#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kanvik {

/// The CIDToGIDMap of an embedded KanvikSymbols subset of `subsetGlyphs` glyphs replaced by the
/// whole font: for each code in the content (cairo's subset glyph, written as Identity) the whole
/// font's glyph, symbol k's glyph k + 1 for the code whose ToUnicode character is U+E000 + k, and
/// .notdef for code 0. Throws Error when a code other than 0 has no symbol's character or a
/// character is no symbol's, as the content could then not be redrawn from the whole font.
std::vector<std::uint16_t> WholeFontGlyphs(std::string_view toUnicode, int subsetGlyphs);

/// cairo embeds a subset of each TrueType font used for text in a PDF, keeping only the tables that
/// draw the glyphs, renumbered, under a tagged name ("ABCDEF+KanvikSymbols"). Chart-reading apps
/// look the symbols up in the font itself, so the PDF carries KanvikSymbols whole instead: every
/// glyph, its Unicode map U+E000 + k, its name, OS/2 and post, the content's codes mapped to its
/// glyphs (WholeFontGlyphs) and the font named without a tag. Throws Error when the PDF cannot be
/// read.
std::vector<std::uint8_t> WithWholeSymbolFont(const std::vector<std::uint8_t>& pdf);

}  // namespace kanvik
