#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "raster/colour.h"

namespace kanvik {

/// Appends `text` to `out` as XML attribute content: &, <, > and the double quote as entities; tab,
/// line feed and carriage return as character references (an attribute's value would otherwise
/// have them turned into spaces); control characters XML cannot hold left out, and any byte
/// that is not part of well-formed UTF-8 replaced by U+FFFD.
void AppendXmlEscaped(std::string& out, std::string_view text);

/// A decimal number as OXS writers give it: spaces around it allowed, '.' or ',' as the decimal
/// mark ("14", "14.0", "14,0"). Empty when the text is no finite number.
std::optional<double> ParseOxsDecimal(std::string_view text);

/// A whole number, also when written with a zero fraction ("3", " 3 ", "3.0"); empty when the
/// text is none or lies outside int.
std::optional<int> ParseOxsWhole(std::string_view text);

/// A colour written as six hex digits RRGGBB (a leading '#' and spaces allowed), as 0x00BBGGRR.
std::optional<Colour> ParseOxsColour(std::string_view text);

/// A thread's brand and number: the last word of the text is the number, the words before it,
/// joined by one space, the brand ("DMC    310" -> "DMC", "310"; "310" -> "", "310").
struct OxsThreadNumber {
  std::string brand;
  std::string number;
};
OxsThreadNumber SplitOxsThreadNumber(std::string_view text);

/// The first character of UTF-8 text as its code point; 0 when the text is empty or malformed.
int FirstCodePoint(std::string_view text);

}  // namespace kanvik
