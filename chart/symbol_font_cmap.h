#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace kanvik {

/// The font file with its character map replaced by a Unicode one (platform 3 encoding 1 and
/// platform 0 encoding 3, one format 4 subtable) from each character of `characters` below
/// U+FFFF to its glyph. Throws Error when the bytes are not a TrueType file whose tables lie
/// within it.
std::vector<std::uint8_t> WithUnicodeCmap(std::span<const std::uint8_t> font,
                                          const std::map<char32_t, std::uint16_t>& characters);

/// The font file with the tables of `whole` it lacks among name and OS/2, and a post table
/// without glyph names when it has none: a subset made whole enough to install on its own.
/// Throws Error as WithUnicodeCmap.
std::vector<std::uint8_t> WithNamingTables(std::span<const std::uint8_t> subset, std::span<const std::uint8_t> whole);

/// cairo embeds a subset of each TrueType font used for text in a PDF keeping only the tables that
/// draw the glyphs: no character map, no name. The PDF with each embedded KanvikSymbols subset
/// given back its Unicode map, U+E000 + k to the glyph of symbol k (read from the font's ToUnicode
/// map), and the whole font's name, OS/2 and post tables, so that an app looking up the symbols in
/// the font itself finds them. Throws Error when the PDF cannot be read.
std::vector<std::uint8_t> WithSymbolCmaps(const std::vector<std::uint8_t>& pdf);

}  // namespace kanvik
