#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scheme/pattern.h"
#include "threads/thread_use.h"

namespace kanvik {

enum class Paper { A4, Letter };

/// Cloth left round the design on each side, in centimetres (about 3 inches): room to frame it
/// and to finish the edges.
inline constexpr double kDefaultClothMargin = 7.5;

/// What the printable pattern is made with besides the pattern.
struct PdfSettings {
  std::string title;      // on the cover and every chart page: the picture's file name unless given
  std::string author;     // beside it, when given
  std::string copyright;  // beside it, when given, after a copyright sign
  Paper paper = Paper::A4;
  bool colour = false;    // chart cells also filled with their thread's own colour
  ThreadUseSettings use;  // fabric count, strands and waste for the finished size and skeins
  double clothMargin = kDefaultClothMargin;  // centimetres of cloth to cut beyond the design on each side
};

/// The printable pattern as PDF bytes, drawn with cairo, vector throughout: a cover (title,
/// author and copyright, size in stitches and in centimetres, the cloth to cut, the stitched
/// look, a page map when the chart takes more than one page, and the legend of threads), then
/// the chart pages, each headed with its cells, the title, author and copyright and its sheet
/// number, and turned to landscape when that takes fewer pages. The chart shows exactly what
/// the scheme shows now: each cell's symbol after swaps and the frames of the last outline
/// pass. Each page's own cells are text in a symbol font whose glyph k is the character
/// U+E000 + k, row by row, so the chart reads back as the pattern. Throws Error when cairo
/// fails.
std::vector<std::uint8_t> PatternPdf(const Pattern& pattern, const PdfSettings& settings);

}  // namespace kanvik
