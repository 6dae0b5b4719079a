#pragma once

#include <cairo.h>

#include <array>
#include <string>
#include <vector>

#include "chart/chart_pages.h"
#include "chart/pattern_pdf.h"
#include "chart/symbol_font.h"
#include "scheme/pattern.h"
#include "threads/entry_threads.h"

namespace kanvik::pdf {

/// What the cover shows: the pattern, the thread of each entry that occurs and what it takes,
/// and how the PDF is set up.
struct CoverContent {
  const Pattern* pattern = nullptr;
  const PdfSettings* settings = nullptr;
  std::vector<EntryThread> threads;
  std::array<Colour, kPaletteSize> threadColours{};  // each entry's colour as stitched
  int columns = 0;
  int rows = 0;
};

/// The design's size and the cloth to cut for it, in centimetres: the design at the fabric
/// count, and the cloth with `margin` centimetres more on each side.
struct FabricSize {
  double designWidth = 0;
  double designHeight = 0;
  double clothWidth = 0;
  double clothHeight = 0;
};
FabricSize FabricFor(int columns, int rows, int fabricCount, double margin);

/// The author and the copyright line as one line, "Автор: A. Name · © 2027 A. Name": the
/// copyright after a copyright sign unless it starts with one ("©", "(c)", "Copyright");
/// empty when neither is given. Text that is not UTF-8 has its bad bytes replaced.
std::string Byline(const PdfSettings& settings);

/// The title, author and copyright of a chart page's heading, apart by " · ".
std::string PageLabel(const PdfSettings& settings);

/// Draws the cover: the title, the sizes and thread totals, the stitched look and, when the
/// chart takes more than one page, the page map over it, then the legend. Does not end the page.
void DrawCover(cairo_t* cr, const CoverContent& content, const ChartLayout& layout, const SymbolFont& font,
               PageSize size);

}  // namespace kanvik::pdf
