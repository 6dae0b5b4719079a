/*
 * Replaces each embedded subset of the symbol font in a finished PDF with the whole font. The page
 * content is left alone: its codes still number the subset's glyphs, and a CIDToGIDMap added to
 * the font translates them. WithWholeSymbolFont walks the PDF's objects, and for each matching
 * font the subset's ToUnicode map tells which character a code stands for, from which
 * WholeFontGlyphs derives the glyph in the whole font. A map or font file that doesn't fit these
 * expectations raises an Error instead of giving a chart with wrong symbols.
 */
#include "chart/symbol_font_cmap.h"

// qpdf's C interface: its C++ headers do not build with clang in C++20 (JSON.hh).
#include <qpdf/qpdf-c.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/symbol_font.h"
#include "chart/symbol_font_data.h"
#include "glyphs/glyph_data.h"
#include "raster/error.h"

namespace kanvik {
namespace {

[[noreturn]] void BadFont() { throw Error("Не удалось построить PDF: шрифт символов испорчен"); }

// Big-endian, as TrueType stores its numbers. The first test keeps the subtraction in the second
// from wrapping round.
std::uint32_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 2) BadFont();
  return (std::uint32_t{bytes[at]} << 8) | bytes[at + 1];
}
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (Read16(bytes, at) << 16) | Read16(bytes, at + 2);
}

// Packs four letters as Read32 would read them: "maxp" is 0x6D617870. The array size of 5 counts
// the terminating zero.
constexpr std::uint32_t Tag(const char (&name)[5]) {
  return (std::uint32_t{static_cast<unsigned char>(name[0])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(name[1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(name[2])} << 8) | static_cast<unsigned char>(name[3]);
}

// The number of glyphs of a TrueType file, from its maxp table.
std::uint32_t GlyphCount(std::span<const std::uint8_t> font) {
  // The table count is at offset 4 and the 16-byte table records start at offset 12, each holding
  // a tag, a checksum, an offset and a length.
  const std::uint32_t count = Read16(font, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 12 + 16 * std::size_t{i};
    if (Read32(font, entry) != Tag("maxp")) continue;
    const std::uint32_t offset = Read32(font, entry + 8);
    const std::uint32_t length = Read32(font, entry + 12);
    // The glyph count is at bytes 4 and 5 of maxp, so a table shorter than 6 bytes can't hold it.
    if (offset > font.size() || font.size() - offset < length || length < 6) BadFont();
    return Read16(font, offset + 4);
  }
  BadFont();
}

// The characters of a ToUnicode CMap by code (here the glyph): its bfchar pairs and bfrange
// triples of one UTF-16 unit each. Longer destinations (ligatures) are left out.
std::map<char32_t, std::uint16_t> GlyphsOfCharacters(std::string_view cmap) {
  std::map<char32_t, std::uint16_t> characters;
  // Gives -1 for an empty word, a word of more than four digits or one with a non-hex character;
  // "E005" gives 57349. The -1 is still stored among the values, so that the grouping into pairs
  // or triples doesn't shift.
  const auto hex = [](std::string_view word) -> long {
    if (word.empty() || word.size() > 4) return -1;
    long value = 0;
    for (const char c : word) {
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    return value;
  };
  for (const std::string_view section : {std::string_view("bfchar"), std::string_view("bfrange")}) {
    const std::string begin = "begin" + std::string(section);
    const std::string end = "end" + std::string(section);
    const std::size_t arity = section == "bfchar" ? 2 : 3;
    std::size_t at = 0;
    while ((at = cmap.find(begin, at)) != std::string_view::npos) {
      const std::size_t stop = cmap.find(end, at);
      std::vector<long> values;
      std::size_t open = at;
      while ((open = cmap.find('<', open)) < stop) {
        const std::size_t close = cmap.find('>', open);
        if (close > stop) break;
        values.push_back(hex(cmap.substr(open + 1, close - open - 1)));
        open = close;
      }
      // A bfchar pair <01> <E003> maps U+E003 to code 1; a bfrange triple <01> <03> <E004> maps
      // U+E004 to U+E006 to codes 1 to 3. An incomplete group at the end is ignored, and a
      // character met again takes the later code.
      for (std::size_t i = 0; i + arity <= values.size(); i += arity) {
        const long first = values[i];
        const long last = arity == 2 ? first : values[i + 1];
        const long character = values[i + arity - 1];
        if (first < 0 || last < first || character < 0) continue;
        for (long code = first; code <= last; ++code)
          characters[static_cast<char32_t>(character + code - first)] = static_cast<std::uint16_t>(code);
      }
      // Resumes at the section's end; with no end marker this is npos and the search stops.
      at = stop;
    }
  }
  return characters;
}

// A PDF read into qpdf, freed with it.
class QpdfDocument {
 public:
  // qpdf reads from the caller's bytes without copying them, so `pdf` must outlive this object.
  explicit QpdfDocument(const std::vector<std::uint8_t>& pdf) : q_(qpdf_init()) {
    qpdf_silence_errors(q_);
    qpdf_set_suppress_warnings(q_, QPDF_TRUE);
    qpdf_read_memory(q_, "pattern.pdf", reinterpret_cast<const char*>(pdf.data()), pdf.size(), nullptr);
    ThrowOnError();
  }
  ~QpdfDocument() { qpdf_cleanup(&q_); }
  QpdfDocument(const QpdfDocument&) = delete;
  QpdfDocument& operator=(const QpdfDocument&) = delete;

  qpdf_data Get() const { return q_; }
  // qpdf's C functions leave their errors in the handle rather than returning them, so one call
  // can check a whole run of operations.
  void ThrowOnError() const {
    if (qpdf_has_error(q_) != QPDF_FALSE)
      throw Error(std::string("Не удалось построить PDF: ") + qpdf_get_error_full_text(q_, qpdf_get_error(q_)));
  }
  // The decoded data of a stream.
  std::vector<std::uint8_t> StreamData(qpdf_oh stream) const {
    QPDF_BOOL filtered = QPDF_FALSE;
    unsigned char* bytes = nullptr;
    std::size_t length = 0;
    qpdf_oh_get_stream_data(q_, stream, qpdf_dl_generalized, &filtered, &bytes, &length);
    // The buffer is the caller's to free. It gets its owner before ThrowOnError, so that an
    // exception doesn't leak it.
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(bytes, &std::free);
    ThrowOnError();
    // Unfiltered means the data is still encoded and can't be parsed.
    if (filtered == QPDF_FALSE || bytes == nullptr) BadFont();
    return {bytes, bytes + length};
  }

 private:
  qpdf_data q_;
};

// A Type 0 font of a KanvikSymbols subset, named with its tag: the whole font, once embedded, is
// named without one and left as it is.
bool IsSymbolFont(qpdf_data q, qpdf_oh font) {
  if (qpdf_oh_is_dictionary(q, font) == QPDF_FALSE ||
      qpdf_oh_is_name_and_equals(q, qpdf_oh_get_key(q, font, "/Subtype"), "/Type0") == QPDF_FALSE)
    return false;
  const qpdf_oh name = qpdf_oh_get_key(q, font, "/BaseFont");
  return qpdf_oh_is_name(q, name) != QPDF_FALSE &&
         std::string_view(qpdf_oh_get_name(q, name)).ends_with("+KanvikSymbols");
}

// The whole KanvikSymbols in place of one embedded subset: its file, a CIDToGIDMap from the
// codes in the content (the subset's glyphs, Identity) to the whole font's glyphs, and its name
// without the subset's tag. The widths stay: every glyph is one em in both. False when the font
// has no embedded TrueType file or no ToUnicode map.
bool EmbedWholeSymbolFont(const QpdfDocument& document, qpdf_oh font) {
  qpdf_data q = document.Get();
  const qpdf_oh toUnicode = qpdf_oh_get_key(q, font, "/ToUnicode");
  const qpdf_oh descendants = qpdf_oh_get_key(q, font, "/DescendantFonts");
  if (qpdf_oh_is_stream(q, toUnicode) == QPDF_FALSE || qpdf_oh_is_array(q, descendants) == QPDF_FALSE ||
      qpdf_oh_get_array_n_items(q, descendants) != 1)
    return false;
  const qpdf_oh cidFont = qpdf_oh_get_array_item(q, descendants, 0);
  const qpdf_oh descriptor = qpdf_oh_get_key(q, cidFont, "/FontDescriptor");
  const qpdf_oh file = qpdf_oh_get_key(q, descriptor, "/FontFile2");
  if (qpdf_oh_is_stream(q, file) == QPDF_FALSE) return false;
  // The subset's map and glyph count must be read before its file stream is overwritten below.
  const std::vector<std::uint8_t> cmapText = document.StreamData(toUnicode);
  const std::vector<std::uint16_t> glyphs =
      WholeFontGlyphs({reinterpret_cast<const char*>(cmapText.data()), cmapText.size()},
                      static_cast<int>(GlyphCount(document.StreamData(file))));
  // The map holds two bytes per code, high byte first, at offset 2 * code: glyph 6 is stored as 00
  // 06.
  std::vector<unsigned char> map;
  map.reserve(2 * glyphs.size());
  for (const std::uint16_t glyph : glyphs) {
    map.push_back(static_cast<unsigned char>(glyph >> 8));
    map.push_back(static_cast<unsigned char>(glyph & 0xFF));
  }
  const qpdf_oh mapStream = qpdf_oh_new_stream(q);
  // The null filter and parameters mark the data as stored unencoded.
  qpdf_oh_replace_stream_data(q, mapStream, map.data(), map.size(), qpdf_oh_new_null(q), qpdf_oh_new_null(q));
  qpdf_oh_replace_key(q, cidFont, "/CIDToGIDMap", mapStream);

  const std::span<const unsigned char> whole = SymbolFontBytes();
  // The existing stream object is reused, so the descriptor's /FontFile2 reference stays valid.
  // /Length1 must follow the new size, being the length of the decoded font.
  qpdf_oh_replace_stream_data(q, file, whole.data(), whole.size(), qpdf_oh_new_null(q), qpdf_oh_new_null(q));
  qpdf_oh_replace_key(q, qpdf_oh_get_dict(q, file), "/Length1",
                      qpdf_oh_new_integer(q, static_cast<long long>(whole.size())));
  qpdf_oh_remove_key(q, descriptor, "/CIDSet");  // it listed the subset's glyphs
  // The name stands in three dictionaries, which have to agree.
  qpdf_oh_replace_key(q, font, "/BaseFont", qpdf_oh_new_name(q, "/KanvikSymbols"));
  qpdf_oh_replace_key(q, cidFont, "/BaseFont", qpdf_oh_new_name(q, "/KanvikSymbols"));
  qpdf_oh_replace_key(q, descriptor, "/FontName", qpdf_oh_new_name(q, "/KanvikSymbols"));
  document.ThrowOnError();
  return true;
}

}  // namespace

// The result is indexed by subset glyph and holds whole-font glyphs. If code 1 stands for U+E005,
// that is symbol 5 and so glyph 6, and a subset of two glyphs gives {0, 6}. The size is at least 1
// so that .notdef has its entry.
std::vector<std::uint16_t> WholeFontGlyphs(std::string_view toUnicode, int subsetGlyphs) {
  std::vector<std::uint16_t> glyphs(static_cast<std::size_t>(std::max(subsetGlyphs, 1)), 0);
  std::vector<bool> mapped(glyphs.size(), false);
  mapped[0] = true;  // .notdef is glyph 0 in both
  for (const auto& [character, code] : GlyphsOfCharacters(toUnicode)) {
    const long symbol = static_cast<long>(character) - static_cast<long>(kFirstSymbolCharacter);
    // Guards the writes below: a code beyond the subset would index past the end, and a character
    // outside the printed symbols has no glyph to map to.
    if (code >= glyphs.size() || symbol < 0 || symbol >= kPrintedSymbolCount) BadFont();
    glyphs[code] = static_cast<std::uint16_t>(symbol + 1);  // symbol k is glyph k + 1
    mapped[code] = true;
  }
  // A subset glyph without a character would otherwise keep 0 and show as .notdef.
  if (std::find(mapped.begin(), mapped.end(), false) != mapped.end()) BadFont();
  return glyphs;
}

std::vector<std::uint8_t> WithWholeSymbolFont(const std::vector<std::uint8_t>& pdf) {
  const QpdfDocument document(pdf);
  qpdf_data q = document.Get();
  // /Size is one more than the highest object number, so the ids run from 1 to /Size - 1. Unused
  // ids come back as null, which IsSymbolFont turns down.
  const long long objects = qpdf_oh_get_int_value(q, qpdf_oh_get_key(q, qpdf_get_trailer(q), "/Size"));
  bool changed = false;
  for (long long id = 1; id < objects; ++id) {
    const qpdf_oh object = qpdf_get_object_by_id(q, static_cast<int>(id), 0);
    // The call stands left of the || so that it still runs once `changed` is true; the other way
    // round, only the first font would be replaced.
    if (IsSymbolFont(q, object)) changed = EmbedWholeSymbolFont(document, object) || changed;
  }
  document.ThrowOnError();
  // With nothing replaced, the bytes go back as they came, without a rewrite by qpdf.
  if (!changed) return pdf;
  qpdf_init_write_memory(q);
  // Derives the file's ID from its content instead of the time, so that the ID doesn't vary
  // between runs. It has to be set between starting the write and qpdf_write.
  qpdf_set_deterministic_ID(q, QPDF_TRUE);
  qpdf_write(q);
  document.ThrowOnError();
  const unsigned char* bytes = qpdf_get_buffer(q);
  // The buffer belongs to qpdf and goes with `document`, so the bytes are copied out before
  // returning.
  return {bytes, bytes + qpdf_get_buffer_length(q)};
}

}  // namespace kanvik
