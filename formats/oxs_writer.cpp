// The OXS writer: the sections other programs look for, in the order they are usually written,
// every text escaped.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "formats/oxs.h"
#include "formats/oxs_text.h"
#include "kanvik_version.h"
#include "raster/error.h"

namespace kanvik {
namespace {

// What a reader of the file finds in it, for anyone who opens it as text; programs skip these.
constexpr std::array<std::string_view, 5> kFormatComments = {
    "A cross-stitch chart written by Kanvik, of full stitches only",
    "palette: item 0 is the cloth, each further item a thread; palettecount counts the threads",
    "fullstitches: one stitch a stitched cell, x and y counted from 0 at the top left",
    "symbol: the code of the thread's symbol in the font fontname names, from U+E000",
    "colours are RRGGBB in hexadecimal, and a decimal number has a point",
};

// Builds the file as one growing string. An element is written by Open, then its Attribute calls,
// then CloseEmpty; nothing checks that order, so a missing CloseEmpty leaves a broken tag. Only
// attribute values are escaped: element names, attribute names and whole lines go out as given and
// must already be valid XML.
class XmlOut {
 public:
  void Line(std::string_view text) {
    text_ += text;
    text_ += '\n';
  }
  void Open(std::string_view element) {
    text_ += '<';
    text_ += element;
  }
  void Attribute(std::string_view name, std::string_view value) {
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    AppendXmlEscaped(text_, value);
    text_ += '"';
  }
  // Takes the int fields and the literal 0 as well, since widening an integer ranks above building
  // a string_view from a null pointer constant.
  void Attribute(std::string_view name, long long value) { Attribute(name, std::to_string(value)); }
  void CloseEmpty() { text_ += "/>\n"; }
  std::vector<std::uint8_t> Bytes() const { return {text_.begin(), text_.end()}; }

 private:
  std::string text_;
};

std::string HexColour(Colour colour) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string hex;
  // Red comes first, and each channel gives its high four bits and then its low four: 0xA5 becomes
  // 'A' (10) and '5', so the text always has six digits.
  for (const std::uint8_t channel : {RedOf(colour), GreenOf(colour), BlueOf(colour)}) {
    hex += kDigits[channel >> 4U];
    hex += kDigits[channel & 15U];
  }
  return hex;
}

// A count of stitches per inch with '.' as the decimal mark whatever the locale, in the fewest
// digits that read back as the same value: "14", "5.5".
std::string DecimalText(double value) {
  std::array<char, 512> buffer{};  // room for any double written out in full
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  // to_chars writes no terminating null, so the end of the text comes from the returned pointer.
  return {buffer.data(), result.ptr};
}

// With no brand the number stands alone, without a leading space; "DMC" and "310" give "DMC 310",
// which SplitOxsThreadNumber takes apart again at the last word.
std::string NumberText(const OxsThread& thread) {
  return thread.brand.empty() ? thread.number : thread.brand + " " + thread.number;
}

void CheckStitches(const OxsChart& chart) {
  for (const OxsStitch& stitch : chart.stitches) {
    const bool inChart = stitch.x >= 0 && stitch.x < chart.width && stitch.y >= 0 && stitch.y < chart.height;
    // The lower bound is tested before the cast, so a negative number cannot wrap to a huge
    // unsigned one. With three threads, 1 to 3 pass, while 0 (the cloth) and 4 throw.
    const bool hasThread = stitch.palindex >= 1 && static_cast<std::size_t>(stitch.palindex) <= chart.palette.size();
    if (!inChart || !hasThread) throw Error("Range check error");
  }
}

void WriteProperties(XmlOut& out, const OxsChart& chart) {
  out.Open("properties");
  out.Attribute("oxsversion", "1.0");
  out.Attribute("software", "Kanvik");
  out.Attribute("software_version", KANVIK_VERSION);
  out.Attribute("chartwidth", chart.width);
  out.Attribute("chartheight", chart.height);
  out.Attribute("charttitle", chart.title);
  out.Attribute("author", chart.author);
  out.Attribute("copyright", chart.copyright);
  out.Attribute("stitchesperinch", DecimalText(chart.stitchesPerInchX));
  out.Attribute("stitchesperinch_y", DecimalText(chart.stitchesPerInchY));
  // The cloth is not counted here, so a chart of three threads says 3 although its palette section
  // lists four items.
  out.Attribute("palettecount", static_cast<long long>(chart.palette.size()));
  out.CloseEmpty();
}

void WritePalette(XmlOut& out, const OxsChart& chart) {
  out.Line("<palette>");
  out.Open("palette_item");
  out.Attribute("index", 0);
  out.Attribute("number", "cloth");
  out.Attribute("name", "cloth");
  out.Attribute("color", HexColour(chart.cloth));
  out.CloseEmpty();
  // Item 0 is taken by the cloth, so the thread at position k of the vector gets index k + 1.
  // Stitches refer to threads by this same number, so the order of the vector must not change
  // between the two sections.
  long long index = 1;
  for (const OxsThread& thread : chart.palette) {
    out.Open("palette_item");
    out.Attribute("index", index++);
    out.Attribute("number", NumberText(thread));
    out.Attribute("name", thread.name);
    out.Attribute("color", HexColour(thread.colour));
    out.Attribute("strands", thread.strands);
    out.Attribute("symbol", thread.symbol);
    out.Attribute("fontname", thread.symbolFont);
    out.CloseEmpty();
  }
  out.Line("</palette>");
}

void WriteFullStitches(XmlOut& out, const OxsChart& chart) {
  out.Line("<fullstitches>");
  for (const OxsStitch& stitch : chart.stitches) {
    out.Open("stitch");
    out.Attribute("x", stitch.x);
    out.Attribute("y", stitch.y);
    // Written unchanged, because the chart already numbers its threads from 1 as WritePalette
    // does.
    out.Attribute("palindex", stitch.palindex);
    out.CloseEmpty();
  }
  out.Line("</fullstitches>");
}

}  // namespace

std::vector<std::uint8_t> OxsBytes(const OxsChart& chart) {
  // Runs before any text is built, so the sections below can rely on every stitch lying in the
  // chart and naming a listed thread.
  CheckStitches(chart);
  XmlOut out;
  out.Line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  out.Line("<chart>");
  out.Open("format");
  std::array<char, 16> name{};
  for (std::size_t i = 0; i < kFormatComments.size(); ++i) {
    // XML forbids two attributes of one name in an element, hence the running number: comments01
    // to comments05. Each name takes ten characters and a null, which fits the 16 bytes, and the
    // returned length leaves the null out.
    const int length = std::snprintf(name.data(), name.size(), "comments%02zu", i + 1);
    out.Attribute({name.data(), static_cast<std::size_t>(length)}, kFormatComments[i]);
  }
  out.CloseEmpty();
  WriteProperties(out, chart);
  WritePalette(out, chart);
  WriteFullStitches(out, chart);
  out.Line("<backstitches/>");
  out.Line("<partstitches/>");
  out.Line("<ornaments_inc_knots_and_beads/>");
  out.Line("</chart>");
  return out.Bytes();
}

}  // namespace kanvik
