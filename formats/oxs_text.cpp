/*
 * Turns OXS attribute text into values and prepares text for XML attributes. The number and colour
 * parsers trim blanks first, accept a string only if all that remains was consumed, and answer
 * nullopt instead of throwing. The whole-number parser builds on the decimal one, so both take the
 * same marks and spacing. Escaping and the first-character lookup share one strict UTF-8 decoder,
 * whose zero length marks bytes that form no character.
 */
#include "formats/oxs_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace kanvik {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::string_view TrimSpaces(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point, or
// length 0 when the bytes there are not one (overlong forms and surrogates included).
struct Utf8Sequence {
  std::size_t length = 0;
  char32_t codePoint = 0;
};

// The text must not be empty, since its first byte is read unchecked; both callers test for that.
// E2 82 AC builds up 0x2, then 0x82, then 0x20AC, with length 3.
Utf8Sequence DecodeUtf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {1, lead};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0U) == 0xC0) {
    length = 2, codePoint = lead & 0x1FU, smallest = 0x80;
  } else if ((lead & 0xF0U) == 0xE0) {
    length = 3, codePoint = lead & 0x0FU, smallest = 0x800;
  } else if ((lead & 0xF8U) == 0xF0) {
    length = 4, codePoint = lead & 0x07U, smallest = 0x10000;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0U) != 0x80) return {};
    codePoint = (codePoint << 6U) | (byte(i) & 0x3FU);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // C0 80 decodes to 0, below the 0x80 a two-byte form must reach, so it is refused as overlong.
  if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return {};
  return {length, codePoint};
}

// Characters XML 1.0 has no way to hold, not even as a reference.
bool XmlForbids(char32_t c) { return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF; }

}  // namespace

void AppendXmlEscaped(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const Utf8Sequence sequence = DecodeUtf8(text);
    if (sequence.length == 0) {
      out += kReplacementCharacter;
      // Only one byte is skipped, so decoding resumes at the next: E2 82 41 becomes two
      // replacement characters and then A.
      text.remove_prefix(1);
      continue;
    }
    switch (sequence.codePoint) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default:
        if (!XmlForbids(sequence.codePoint)) out += text.substr(0, sequence.length);
    }
    text.remove_prefix(sequence.length);
  }
}

std::optional<double> ParseOxsDecimal(std::string_view text) {
  text = TrimSpaces(text);
  // from_chars takes a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // At most one decimal mark, either kind: "14,0" is fourteen.
  std::string plain(text);
  for (char& c : plain)
    if (c == ',') c = '.';
  double value = 0;
  const char* end = plain.data() + plain.size();
  const auto result = std::from_chars(plain.data(), end, value, std::chars_format::fixed);
  // A second mark or an exponent stops the parse early, so 1,2.3 and 1e3 fail the end test; inf
  // and nan parse in full and are caught by isfinite.
  if (plain.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> ParseOxsWhole(std::string_view text) {
  const std::optional<double> value = ParseOxsDecimal(text);
  // The range is tested while the value is still a double, because converting one outside int is
  // undefined. 3.0 gives 3; 3.5 is refused.
  if (!value || std::floor(*value) != *value || *value < std::numeric_limits<int>::min() ||
      *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<Colour> ParseOxsColour(std::string_view text) {
  text = TrimSpaces(text);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  std::uint32_t rgb = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  // The end test refuses six characters that are not all hex digits, such as 12G456, where parsing
  // stops after two.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return MakeColour(static_cast<std::uint8_t>(rgb >> 16U), static_cast<std::uint8_t>(rgb >> 8U),
                    static_cast<std::uint8_t>(rgb));
}

OxsThreadNumber SplitOxsThreadNumber(std::string_view text) {
  std::vector<std::string_view> words;
  text = TrimSpaces(text);
  while (!text.empty()) {
    const std::size_t end = text.find_first_of(" \t\r\n");
    words.push_back(text.substr(0, end));
    // Trimming the rest swallows the whole run of blanks, so no empty word is stored.
    text = end == std::string_view::npos ? std::string_view() : TrimSpaces(text.substr(end));
  }
  OxsThreadNumber split;
  if (words.empty()) return split;
  split.number = words.back();
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (i > 0) split.brand += ' ';
    split.brand += words[i];
  }
  return split;
}

int FirstCodePoint(std::string_view text) {
  if (text.empty()) return 0;
  // Malformed text yields the default sequence, whose code point is 0; the largest valid one,
  // 0x10FFFF, fits int.
  return static_cast<int>(DecodeUtf8(text).codePoint);
}

}  // namespace kanvik
