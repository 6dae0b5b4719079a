// The OXS writer: the chart as the format's public description lays it out, every text escaped.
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

// The format's own description of itself, which every writer puts at the head of the file.
constexpr std::array<std::string_view, 13> kFormatComments = {
    "Designed to allow interchange of basic pattern data between any cross stitch style software",
    "the 'properties' section establishes size, copyright, authorship and software used",
    "The features of each software package varies, but using XML each can pick out the things it can deal with, "
    "while ignoring others",
    "The basic items are :",
    "'palette'..a set of colors used in the design: palettecount excludes cloth color, which is item 0",
    "'fullstitches'.. simple crosses",
    "'backstitches'.. lines/objects with a start and end point",
    "(There is a wide variety of ways of treating part stitches, knots, beads and so on.)",
    "Colors are expressed in hex RGB format.",
    "Decimal numbers use US/UK format where '.' is the indicator - eg 0.5 is 'half'",
    "For readability, please use words not enumerations",
    "The properties, fullstitches, and backstitches elements should be considered mandatory, even if empty",
    "element and attribute names are always lowercase",
};

// Collects the document in one growing string. Nesting is not checked: a caller uses Open, then
// Attribute as often as needed, then CloseEmpty, and writes the start and end tags of containers
// through Line. Lines, element names and attribute names go in unescaped; only attribute values
// are escaped.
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
  // The value sits between double quotes, so an apostrophe in it needs no escape.
  void Attribute(std::string_view name, std::string_view value) {
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    AppendXmlEscaped(text_, value);
    text_ += '"';
  }
  // A literal 0 lands here and not in the string_view overload, because an integer conversion
  // outranks one through a constructor.
  void Attribute(std::string_view name, long long value) { Attribute(name, std::to_string(value)); }
  void CloseEmpty() { text_ += "/>\n"; }
  // Attribute values are well-formed UTF-8 after escaping, which keeps these bytes true to the
  // encoding named in the XML declaration.
  std::vector<std::uint8_t> Bytes() const { return {text_.begin(), text_.end()}; }

 private:
  std::string text_;
};

// Two upper-case digits a channel, high half first: a red of 200 is C8, as 200 is 12 * 16 + 8.
std::string HexColour(Colour colour) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string hex;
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
  // to_chars writes no terminating zero, so the end comes from result.ptr.
  return {buffer.data(), result.ptr};
}

// Puts together what SplitOxsThreadNumber takes apart; an empty brand adds no leading space, so
// 310 stays 310.
std::string NumberText(const OxsThread& thread) {
  return thread.brand.empty() ? thread.number : thread.brand + " " + thread.number;
}

void CheckStitches(const OxsChart& chart) {
  for (const OxsStitch& stitch : chart.stitches) {
    const bool inChart = stitch.x >= 0 && stitch.x < chart.width && stitch.y >= 0 && stitch.y < chart.height;
    // Thread indexes count from 1, since 0 is the cloth: with three threads, 1 to 3 pass while 0
    // and 4 fail. The lower bound comes first so that a negative index never reaches the unsigned
    // cast.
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
  out.Attribute("stitchesperinch", DecimalText(chart.stitchesPerInchX));
  out.Attribute("stitchesperinch_y", DecimalText(chart.stitchesPerInchY));
  // The cloth is not counted: three threads give 3 here, though WritePalette writes four items.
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
  // A thread's index is its position in the palette plus one, the same number a stitch holds in
  // palindex, so threads must be written in their stored order.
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
    out.Attribute("palindex", stitch.palindex);
    out.CloseEmpty();
  }
  out.Line("</fullstitches>");
}

}  // namespace

// Builds the whole file in memory. The stitch check runs first, so a chart it refuses throws
// before any text is made, and WriteFullStitches can copy palindex unchanged.
std::vector<std::uint8_t> OxsBytes(const OxsChart& chart) {
  CheckStitches(chart);
  XmlOut out;
  out.Line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  out.Line("<chart>");
  out.Open("format");
  std::array<char, 16> name{};
  for (std::size_t i = 0; i < kFormatComments.size(); ++i) {
    // Names run from comments01 to comments13; ten characters and the terminator fit the 16-byte
    // buffer. It can be reused each round because Attribute copies the name at once.
    const int length = std::snprintf(name.data(), name.size(), "comments%02zu", i + 1);
    out.Attribute({name.data(), static_cast<std::size_t>(length)}, kFormatComments[i]);
  }
  out.CloseEmpty();
  WriteProperties(out, chart);
  WritePalette(out, chart);
  WriteFullStitches(out, chart);
  // The chart's stitches go out only as full crosses, so these sections stay empty; backstitches
  // is still written because the format counts it as mandatory.
  out.Line("<backstitches/>");
  out.Line("<partstitches/>");
  out.Line("<ornaments_inc_knots_and_beads/>");
  out.Line("</chart>");
  return out.Bytes();
}

}  // namespace kanvik
