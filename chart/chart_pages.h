#pragma once

#include <cairo.h>

#include <array>
#include <string>
#include <vector>

#include "chart/symbol_font.h"
#include "glyphs/symbol_assignment.h"
#include "scheme/outline.h"
#include "scheme/picture_model.h"

namespace kanvik::pdf {

/// A page's size in points.
struct PageSize {
  double width = 0;
  double height = 0;
};

/// The side of a chart cell, 2.8 mm: above the 2.5 mm that stays readable, and 60 x 80 cells
/// fit both A4 and Letter.
double ChartCellSide();

/// The cells one chart page shows: columns column to column + columns - 1, rows likewise
/// (counted from 0).
struct ChartPage {
  int column = 0;
  int row = 0;
  int columns = 0;
  int rows = 0;
};

/// How the chart is cut into pages: whole tens of cells a page, pages in reading order (left
/// to right, then the next band down).
struct ChartLayout {
  int pageColumns = 0;  // most cells a page shows across, a multiple of 10
  int pageRows = 0;     // and down
  int across = 0;       // pages across the pattern
  int down = 0;
  std::vector<ChartPage> pages;
};
ChartLayout LayOutChart(int columns, int rows, PageSize page);

/// A rectangle of cells of one palette entry.
struct EntryBlock {
  int entry = 0;
  int column = 0;
  int row = 0;
  int columns = 0;
  int rows = 0;
};
/// The cells of `area` as rectangles of one entry each: each row's runs of an entry, a run
/// extended downwards while the rows below repeat it. Together they cover every cell once.
std::vector<EntryBlock> EntryBlocks(const PictureModel& model, const ChartPage& area);

/// The page's heading, counted from 1: «столбцы 1–60, строки 1–80».
std::string PageRanges(const ChartPage& page);

/// What a chart page draws from.
struct ChartSource {
  const PictureModel* model = nullptr;
  const SymbolAssignment* symbols = nullptr;
  const FrameLines* frames = nullptr;
  const SymbolFont* font = nullptr;
  /// The fill of each palette entry's cells, or none for a black-and-white chart.
  const std::array<Colour, kPaletteSize>* fills = nullptr;
};

/// Draws chart page `index` of `layout` (numbered from 1 of `layout.pages.size()` in its
/// heading): fills, the cells' symbols as one text run a row, thin lines between cells, bold
/// lines every 10, the outline frames, numbers every 10 counted over the whole pattern and the
/// centre arrows. Does not end the page.
void DrawChartPage(cairo_t* cr, const ChartSource& source, const ChartLayout& layout, std::size_t index, PageSize size);

}  // namespace kanvik::pdf
