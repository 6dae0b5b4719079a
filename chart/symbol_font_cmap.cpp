/*
 * Rebuilds the embedded symbol fonts of a finished PDF so that each carries its own character map
 * and naming tables. WithSymbolCmaps reads the PDF into qpdf, walks its objects and hands each
 * matching font to CompleteSymbolFont, which turns the font's ToUnicode text into a map from
 * character to glyph. The font bytes then pass through WithUnicodeCmap and WithNamingTables. Both
 * split the file into tables, change the list and let WriteFont lay out a new file, so offsets and
 * checksums are computed afresh each time. Malformed font data ends in an Error, while a PDF
 * without a matching font comes back as it was.
 */
#include "chart/symbol_font_cmap.h"

// qpdf's C interface: its C++ headers do not build with clang in C++20 (JSON.hh).
#include <qpdf/qpdf-c.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "chart/symbol_font_data.h"
#include "raster/error.h"

namespace kanvik {
namespace {

[[noreturn]] void BadFont() { throw Error("Не удалось построить PDF: шрифт символов испорчен"); }

// Comparing `at` with the size first keeps the subtraction from wrapping: with 5 bytes, at = 3
// passes, at = 4 leaves one byte and fails, and at = 9 stops at the first test.
std::uint32_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 2) BadFont();
  return (std::uint32_t{bytes[at]} << 8) | bytes[at + 1];
}
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (Read16(bytes, at) << 16) | Read16(bytes, at + 2);
}
// Writes the low 16 bits, high byte first; higher bits are dropped, so the value must fit.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}
// Overwrites four bytes already in `out`; the caller must make sure that at + 4 does not pass its
// end.
void Set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The sum of the big-endian 32-bit words of bytes, the last one padded with zeros.
std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
  // The sum wraps modulo 2^32, as TrueType checksums do. Bytes 01 02 03 04 05 make the words
  // 01020304 and 05000000, and the sum 06020304.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t j = 0; j < 4; ++j) word = (word << 8) | (i + j < bytes.size() ? bytes[i + j] : 0U);
    sum += word;
  }
  return sum;
}

// The array of 5 is four letters and the closing zero, so a name of another length does not
// compile. "cmap" gives 0x636D6170, the number Read32 finds in a table directory, and comparing
// tags as numbers sorts them by their bytes.
constexpr std::uint32_t Tag(const char (&name)[5]) {
  return (std::uint32_t{static_cast<unsigned char>(name[0])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(name[1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(name[2])} << 8) | static_cast<unsigned char>(name[3]);
}

struct Table {
  std::uint32_t tag;
  std::vector<std::uint8_t> data;
};

// The directory starts at byte 12 with 16 bytes a table: tag, checksum, offset, length. The stored
// checksum is not read, as WriteFont computes a new one. Each table's bytes are copied, so the
// result does not depend on `font` staying alive.
std::vector<Table> ReadTables(std::span<const std::uint8_t> font) {
  const std::uint32_t count = Read16(font, 4);
  std::vector<Table> tables;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 12 + 16 * std::size_t{i};
    const std::uint32_t offset = Read32(font, entry + 8);
    const std::uint32_t length = Read32(font, entry + 12);
    // Subtracting after the first test avoids the sum offset + length, which could wrap in 32
    // bits.
    if (offset > font.size() || font.size() - offset < length) BadFont();
    const auto data = font.subspan(offset, length);
    tables.push_back({Read32(font, entry), {data.begin(), data.end()}});
  }
  return tables;
}

// The largest power of two not above `count`, and its logarithm: the search fields that both a
// font's table directory and a format 4 cmap carry.
std::pair<std::uint32_t, std::uint32_t> BinarySearchHeader(std::uint32_t count) {
  // A count of 10 gives 8 and 3; WriteFont then stores 128, 3 and 160 - 128 = 32.
  std::uint32_t power = 1;
  std::uint32_t log = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  return {power, log};
}

// A format 4 subtable mapping each character to its glyph, one segment a character.
std::vector<std::uint8_t> Format4(const std::map<char32_t, std::uint16_t>& characters) {
  // The map iterates in ascending order, which is the order format 4 needs for its segments, as
  // readers may search them by halving.
  std::vector<std::pair<std::uint32_t, std::uint16_t>> segments;
  // U+FFFF belongs to the closing segment, and larger characters do not fit the 16-bit fields.
  for (const auto& [c, glyph] : characters)
    if (c < 0xFFFF) segments.emplace_back(static_cast<std::uint32_t>(c), glyph);
  segments.emplace_back(0xFFFF, 0);  // the closing segment every format 4 table ends with
  const auto count = static_cast<std::uint32_t>(segments.size());
  const auto [power, log] = BinarySearchHeader(count);
  std::vector<std::uint8_t> out;
  Put16(out, 4);
  // Seven 16-bit header fields and the padding word make 16 bytes, and each segment adds four
  // 16-bit values. One character gives two segments and 32 bytes.
  Put16(out, 16 + 8 * count);  // the length
  Put16(out, 0);               // language
  Put16(out, 2 * count);
  Put16(out, 2 * power);
  Put16(out, log);
  Put16(out, 2 * count - 2 * power);
  for (const auto& segment : segments) Put16(out, segment.first);  // end codes
  // The format's padding word between the end codes and the start codes.
  Put16(out, 0);
  for (const auto& segment : segments) Put16(out, segment.first);  // start codes
  // A reader adds this delta to the character modulo 65536. For U+E000 and glyph 1 it is 0x2001,
  // and 0xE000 + 0x2001 = 0x10001, which leaves 1. The closing segment's delta of 1 takes 0xFFFF
  // to glyph 0.
  for (const auto& [c, glyph] : segments) Put16(out, c == 0xFFFF ? 1 : (glyph - c) & 0xFFFF);
  for (std::uint32_t i = 0; i < count; ++i) Put16(out, 0);  // no glyph index arrays
  return out;
}

// A cmap table of one subtable, the map of both Unicode platforms (0, 3) and (3, 1).
std::vector<std::uint8_t> UnicodeCmap(const std::vector<std::uint8_t>& subtable) {
  constexpr std::uint32_t kOffset = 4 + 2 * 8;  // after the header and two encoding records
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, 2);
  // Encoding records must ascend by platform, so 0 comes before 3; both point at the same subtable
  // bytes.
  for (const std::uint32_t platform : {0U, 3U}) {
    Put16(out, platform);
    Put16(out, platform == 0 ? 3 : 1);
    Put32(out, kOffset);
  }
  out.insert(out.end(), subtable.begin(), subtable.end());
  return out;
}

// The font file of `tables`, in the order of their tags, with each table's checksum and the
// font's own.
std::vector<std::uint8_t> WriteFont(std::uint32_t version, std::vector<Table>& tables) {
  // Directory entries must ascend by tag, so callers may append tables in any order. The caller's
  // vector is itself reordered, and its head table changed below.
  std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });
  const auto count = static_cast<std::uint32_t>(tables.size());
  const auto [power, log] = BinarySearchHeader(count);
  std::vector<std::uint8_t> out;
  Put32(out, version);
  Put16(out, count);
  Put16(out, 16 * power);
  Put16(out, log);
  Put16(out, 16 * count - 16 * power);
  std::size_t at = 12 + 16 * tables.size();
  // 0 stands for no head table; a real offset is at least 28, after the header and one entry.
  std::size_t headAt = 0;
  for (Table& table : tables) {
    if (table.tag == Tag("head")) {
      if (table.data.size() < 12) BadFont();
      // This has to come before the Checksum call below, since the directory's checksum for head
      // is taken with this field at zero.
      std::fill_n(table.data.begin() + 8, 4, 0);  // checkSumAdjustment, counted as 0
      headAt = at;
    }
    Put32(out, table.tag);
    Put32(out, Checksum(table.data));
    Put32(out, static_cast<std::uint32_t>(at));
    Put32(out, static_cast<std::uint32_t>(table.data.size()));
    // The entry keeps the true length, while the offset moves on by the padded one: 54 bytes take
    // up 56. The loop below must pad the same way, or the offsets written here would miss their
    // tables.
    at += (table.data.size() + 3) / 4 * 4;
  }
  for (const Table& table : tables) {
    out.insert(out.end(), table.data.begin(), table.data.end());
    out.resize((out.size() + 3) / 4 * 4);
  }
  // The field is still zero in `out`, so adding this difference brings the whole file's sum to
  // 0xB1B0AFBA, the total TrueType prescribes.
  if (headAt != 0) Set32(out, headAt + 8, 0xB1B0AFBAU - Checksum(out));
  return out;
}

// The characters of a ToUnicode CMap by code (here the glyph): its bfchar pairs and bfrange
// triples of one UTF-16 unit each. Longer destinations (ligatures) are left out.
std::map<char32_t, std::uint16_t> GlyphsOfCharacters(std::string_view cmap) {
  std::map<char32_t, std::uint16_t> characters;
  // Gives -1 for an empty word, a non-hex digit or more than four digits, so "E000" is 57344 and
  // "00660069" is refused.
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
      // Without an end mark `stop` is npos: the text is read to its end and the outer loop then
      // finds no further section.
      const std::size_t stop = cmap.find(end, at);
      std::vector<long> values;
      std::size_t open = at;
      while ((open = cmap.find('<', open)) < stop) {
        const std::size_t close = cmap.find('>', open);
        if (close > stop) break;
        values.push_back(hex(cmap.substr(open + 1, close - open - 1)));
        open = close;
      }
      for (std::size_t i = 0; i + arity <= values.size(); i += arity) {
        const long first = values[i];
        const long last = arity == 2 ? first : values[i + 1];
        const long character = values[i + arity - 1];
        if (first < 0 || last < first || character < 0) continue;
        // The range <0001> <0003> <E000> maps U+E000 to 1, U+E001 to 2 and U+E002 to 3. A
        // character met again takes the later glyph.
        for (long code = first; code <= last; ++code)
          characters[static_cast<char32_t>(character + code - first)] = static_cast<std::uint16_t>(code);
      }
      at = stop;
    }
  }
  return characters;
}

// A PDF read into qpdf, freed with it.
class QpdfDocument {
 public:
  explicit QpdfDocument(const std::vector<std::uint8_t>& pdf) : q_(qpdf_init()) {
    qpdf_silence_errors(q_);
    qpdf_set_suppress_warnings(q_, QPDF_TRUE);
    // qpdf reads from the caller's buffer without copying it, so `pdf` must outlive this object.
    qpdf_read_memory(q_, "pattern.pdf", reinterpret_cast<const char*>(pdf.data()), pdf.size(), nullptr);
    ThrowOnError();
  }
  ~QpdfDocument() { qpdf_cleanup(&q_); }
  QpdfDocument(const QpdfDocument&) = delete;
  QpdfDocument& operator=(const QpdfDocument&) = delete;

  qpdf_data Get() const { return q_; }
  // The C interface records failures in the handle instead of throwing, so this has to follow the
  // calls whose results matter.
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
    // qpdf allocates the buffer with malloc and leaves it to the caller. Taking ownership before
    // ThrowOnError frees it when that throws too.
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(bytes, &std::free);
    ThrowOnError();
    if (filtered == QPDF_FALSE || bytes == nullptr) BadFont();
    return {bytes, bytes + length};
  }

 private:
  qpdf_data q_;
};

bool IsSymbolFont(qpdf_data q, qpdf_oh font) {
  if (qpdf_oh_is_dictionary(q, font) == QPDF_FALSE ||
      qpdf_oh_is_name_and_equals(q, qpdf_oh_get_key(q, font, "/Subtype"), "/Type0") == QPDF_FALSE)
    return false;
  const qpdf_oh name = qpdf_oh_get_key(q, font, "/BaseFont");
  // A subset's name carries a prefix, as in ABCDEF+KanvikSymbols; a font named plain KanvikSymbols
  // does not match.
  return qpdf_oh_is_name(q, name) != QPDF_FALSE &&
         std::string_view(qpdf_oh_get_name(q, name)).ends_with("+KanvikSymbols");
}

// Gives the embedded file of one Type 0 KanvikSymbols font its Unicode map and naming tables;
// false when the font has no embedded TrueType file or no ToUnicode map.
bool CompleteSymbolFont(const QpdfDocument& document, qpdf_oh font) {
  qpdf_data q = document.Get();
  const qpdf_oh toUnicode = qpdf_oh_get_key(q, font, "/ToUnicode");
  const qpdf_oh descendants = qpdf_oh_get_key(q, font, "/DescendantFonts");
  if (qpdf_oh_is_stream(q, toUnicode) == QPDF_FALSE || qpdf_oh_is_array(q, descendants) == QPDF_FALSE ||
      qpdf_oh_get_array_n_items(q, descendants) != 1)
    return false;
  const qpdf_oh descriptor = qpdf_oh_get_key(q, qpdf_oh_get_array_item(q, descendants, 0), "/FontDescriptor");
  const qpdf_oh file = qpdf_oh_get_key(q, descriptor, "/FontFile2");
  if (qpdf_oh_is_stream(q, file) == QPDF_FALSE) return false;
  const std::vector<std::uint8_t> cmapText = document.StreamData(toUnicode);
  const auto characters = GlyphsOfCharacters({reinterpret_cast<const char*>(cmapText.data()), cmapText.size()});
  const std::vector<std::uint8_t> completed =
      WithNamingTables(WithUnicodeCmap(document.StreamData(file), characters), SymbolFontBytes());
  // The new bytes are uncompressed, so the old filter and its parameters are replaced by null;
  // /Length1 below must state the new decoded size.
  qpdf_oh_replace_stream_data(q, file, completed.data(), completed.size(), qpdf_oh_new_null(q), qpdf_oh_new_null(q));
  qpdf_oh_replace_key(q, qpdf_oh_get_dict(q, file), "/Length1",
                      qpdf_oh_new_integer(q, static_cast<long long>(completed.size())));
  document.ThrowOnError();
  return true;
}

}  // namespace

std::vector<std::uint8_t> WithUnicodeCmap(std::span<const std::uint8_t> font,
                                          const std::map<char32_t, std::uint16_t>& characters) {
  std::vector<Table> tables = ReadTables(font);
  // Any old map goes first, so that the directory holds a single cmap entry.
  std::erase_if(tables, [](const Table& t) { return t.tag == Tag("cmap"); });
  tables.push_back({Tag("cmap"), UnicodeCmap(Format4(characters))});
  return WriteFont(Read32(font, 0), tables);
}

std::vector<std::uint8_t> WithNamingTables(std::span<const std::uint8_t> subset, std::span<const std::uint8_t> whole) {
  std::vector<Table> tables = ReadTables(subset);
  const auto has = [&tables](std::uint32_t tag) {
    return std::any_of(tables.begin(), tables.end(), [tag](const Table& t) { return t.tag == tag; });
  };
  const std::vector<Table> wholeTables = ReadTables(whole);
  for (const Table& table : wholeTables) {
    // A table the subset already has wins over the whole font's.
    if (has(table.tag)) continue;
    if (table.tag == Tag("name") || table.tag == Tag("OS/2")) tables.push_back(table);
    // Post format 3: the whole font's header (italic angle, underline, fixed pitch) alone, as
    // its glyph names follow the whole font's glyph order.
    if (table.tag == Tag("post") && table.data.size() >= 32) {
      Table post{table.tag, {table.data.begin(), table.data.begin() + 32}};
      post.data[0] = 0;
      post.data[1] = 3;
      post.data[2] = 0;
      post.data[3] = 0;
      tables.push_back(std::move(post));
    }
  }
  return WriteFont(Read32(subset, 0), tables);
}

std::vector<std::uint8_t> WithSymbolCmaps(const std::vector<std::uint8_t>& pdf) {
  const QpdfDocument document(pdf);
  qpdf_data q = document.Get();
  // /Size is one more than the highest object number, and object 0 is never a real object, so the
  // loop runs from 1 to /Size - 1.
  const long long objects = qpdf_oh_get_int_value(q, qpdf_oh_get_key(q, qpdf_get_trailer(q), "/Size"));
  bool changed = false;
  for (long long id = 1; id < objects; ++id) {
    const qpdf_oh object = qpdf_get_object_by_id(q, static_cast<int>(id), 0);
    // The call stands left of || so that it still runs for later fonts once `changed` is true.
    if (IsSymbolFont(q, object)) changed = CompleteSymbolFont(document, object) || changed;
  }
  document.ThrowOnError();
  if (!changed) return pdf;
  qpdf_init_write_memory(q);
  // The file ID is derived from the content instead of the time, so equal input gives equal
  // output.
  qpdf_set_deterministic_ID(q, QPDF_TRUE);
  qpdf_write(q);
  document.ThrowOnError();
  // The buffer belongs to qpdf and goes with `document`, so the bytes are copied out on return.
  const unsigned char* bytes = qpdf_get_buffer(q);
  return {bytes, bytes + qpdf_get_buffer_length(q)};
}

}  // namespace kanvik
