#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scheme/pattern.h"
#include "threads/thread_use.h"

namespace kanvik {

enum class Paper { A4, Letter };

/// What the printable pattern is made with besides the pattern.
struct PdfSettings {
  std::string title;  // the cover's title: the picture's file name
  Paper paper = Paper::A4;
  bool colour = false;    // chart cells also filled with their thread's colour, lightened
  ThreadUseSettings use;  // fabric count, strands and waste for the finished size and skeins
};

/// The printable pattern as PDF bytes, drawn with cairo, vector throughout: a cover (title, size
/// in stitches and in centimetres, a colour preview, a page map when the chart takes more than
/// one page, and the legend of threads), then the chart pages. The chart shows exactly what the
/// scheme shows now: each cell's symbol after swaps and the frames of the last outline pass.
/// Each page's cells are text in a symbol font whose glyph k is the character U+E000 + k, row by
/// row, so the chart reads back as the pattern. Throws Error when cairo fails.
std::vector<std::uint8_t> PatternPdf(const Pattern& pattern, const PdfSettings& settings);

/// The fill of a chart cell in colour: the thread's colour mixed with white in linear light until
/// its luminance is high enough for black symbols to stay readable (colours already that light
/// are kept).
Colour ChartFill(Colour thread);

}  // namespace kanvik
