#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "raster/colour.h"

namespace kanvik {

/// The refusal of a file that is not a readable OXS chart.
inline constexpr const char* kOxsInvalidMessage = "OXS pattern is not valid";

/// The font our symbols are drawn in, named in each thread of the files we write; symbol k of
/// the pattern is the character U+E000 + k of that font (a private-use code, so no other font
/// draws it by mistake).
inline constexpr const char* kOxsSymbolFont = "KanvikSymbols";
inline constexpr int kOxsFirstSymbolCode = 0xE000;

/// The largest file ReadOxs takes: real charts reach tens of megabytes.
inline constexpr std::size_t kOxsMaxFileBytes = std::size_t{64} * 1024 * 1024;
/// The most palette items a file may list (cloth included): real palettes hold at most a few
/// hundred threads.
inline constexpr std::size_t kOxsMaxPaletteItems = 4096;
/// The most full stitches a file may list per cell of its chart (duplicates included).
inline constexpr std::size_t kOxsMaxStitchesPerCell = 4;
/// The deepest elements may nest: a chart's own elements lie three deep.
inline constexpr int kOxsMaxDepth = 32;
/// The longest text kept from a file (a title, author or copyright line, a thread's number, name
/// or symbol font).
inline constexpr std::size_t kOxsMaxTextBytes = 4096;

/// One thread of an OXS palette.
struct OxsThread {
  std::string brand;   // "DMC"; empty when the file names a number alone
  std::string number;  // "310", within its brand
  std::string name;
  Colour colour = kWhite;
  int strands = 2;
  int symbol = 0;  // the symbol's character code; 0 for none
  std::string symbolFont;
};

/// A full stitch: the cell (0-based from the top left) and its thread, 1 + its index in the
/// chart's palette, as the file numbers them (0 would be the cloth, which has no stitch).
struct OxsStitch {
  int x = 0;
  int y = 0;
  int palindex = 1;
};

/// What an OXS file holds that the program can keep: the chart's size, who made it, its cloth,
/// the threads and the full stitches.
struct OxsChart {
  int width = 0;
  int height = 0;
  std::string title;  // empty when the file gives none
  std::string author;
  std::string copyright;
  double stitchesPerInchX = 14;
  double stitchesPerInchY = 14;
  Colour cloth = kWhite;
  std::vector<OxsThread> palette;  // the threads, without the cloth
  std::vector<OxsStitch> stitches;
};

/// A chart read from a file, and what of the file could not be kept, one entry a kind with its
/// count (e.g. «частичные стежки: 12»), in the order the kinds are listed in docs/oxs.md.
struct OxsRead {
  OxsChart chart;
  std::vector<std::string> dropped;
};

/// The chart as an OXS file: UTF-8 XML with a few comment lines on what it holds, the properties
/// (the title, author and copyright line among them), the cloth as palette item 0 and then one
/// item per thread, the full stitches, and the back stitches, part stitches and ornaments empty.
/// Throws Error "Range check error" when a stitch names no thread of the palette or lies outside
/// the chart.
std::vector<std::uint8_t> OxsBytes(const OxsChart& chart);

/// Reads an OXS file held in memory. No DTD entity is expanded nor any external one read: a file
/// that declares an entity is refused. The chart's size is checked before anything is made from
/// it: over kMaxPictureSide a side it throws OverLimitError with kPictureTooLargeMessage. A broken
/// file, or one over any of the limits above (its size, palette items, stitches, depth or a text
/// kept), throws Error kOxsInvalidMessage.
/// Stitches on the cloth are no stitches; those outside the chart or of a thread the palette
/// lacks are skipped, and a blended thread keeps its first thread: these, and the part stitches,
/// back stitches and ornaments, are listed in `dropped`. An item of these sections whose attributes
/// are all empty, or which has none, is a placeholder: neither kept nor listed.
OxsRead ReadOxs(std::span<const std::uint8_t> file);

}  // namespace kanvik
