#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace kanvik {

/// The font file with a Unicode character map (platform 3 encoding 1, and platform 0 encoding 3,
/// one format 4 subtable) from each character of `characters` to its glyph, beside the maps it
/// has (a map of those platforms it had is replaced). Throws Error when the bytes are not a
/// TrueType file whose tables lie within it.
std::vector<std::uint8_t> WithUnicodeCmap(std::span<const std::uint8_t> font,
                                          const std::map<char32_t, std::uint16_t>& characters);

/// cairo writes a subset of each embedded TrueType font with a character map of its own, which
/// maps U+F000 + glyph rather than the font's characters. The PDF with each embedded
/// KanvikSymbols subset given back its Unicode map, U+E000 + k to the glyph of symbol k (read
/// from the font's ToUnicode map), so that a reader looking up the symbols in the font itself
/// finds them. Throws Error when the PDF cannot be read.
std::vector<std::uint8_t> WithSymbolCmaps(const std::vector<std::uint8_t>& pdf);

}  // namespace kanvik
