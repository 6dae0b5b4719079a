#pragma once

#include <cairo.h>

#include <array>
#include <string>
#include <vector>

#include "chart/symbol_font.h"
#include "glyphs/glyph_data.h"
#include "raster/rect.h"
#include "scheme/outline.h"
#include "scheme/picture_model.h"

namespace kanvik::pdf {

/// A page's size in points.
struct PageSize {
  double width = 0;
  double height = 0;
};

/// The smallest chart cell that stays readable, and the largest the chart is drawn at, in points.
inline constexpr double kLeastCellMm = 2.5;
inline constexpr double kMostCellMm = 3.0;
/// Rows and columns a chart page repeats, shaded, from each neighbouring page.
inline constexpr int kOverlapCells = 2;

/// The cells one chart page shows: columns column to column + columns - 1, rows likewise
/// (counted from 0).
struct ChartPage {
  int column = 0;
  int row = 0;
  int columns = 0;
  int rows = 0;
};

/// How the chart is cut into pages, in reading order (left to right, then the next band down).
struct ChartLayout {
  PageSize page;    // of every chart page: the paper upright, or turned when that takes fewer pages
  double cell = 0;  // the side of a cell in points, the same on every page
  int columns = 0;  // the whole pattern's
  int rows = 0;
  int across = 0;  // pages across the pattern
  int down = 0;
  std::vector<ChartPage> pages;
};

/// The fewest pages that cells of at least kLeastCellMm allow within the printable area (the
/// page less its margins, the heading and the numbers beside the grid), each page with its
/// overlap. Pages break only on 10-cell lines and are as even as those lines allow, so that none
/// is less than half as wide or high as another whenever such a cut exists. The cell is then
/// as large as the pages leave room for, up to kMostCellMm. The paper is turned to landscape
/// when that takes fewer pages (an 80 x 20 chart on one A4 page rather than two).
ChartLayout LayOutChart(int columns, int rows, PageSize paper);

/// The widths of the fewest pieces `cells` can be cut into at multiples of 10, each piece with
/// kOverlapCells more on each side that has a neighbour fitting within `room` cells; the most
/// even such cut. Empty when `cells` is 0.
std::vector<int> CutAtTens(int cells, int room);

/// The cells a chart page draws: its own and the overlap from its neighbours, within the pattern.
ChartPage ShownArea(const ChartLayout& layout, const ChartPage& page);

/// The cells of `area` as rectangles of one palette entry each (the key), by RunRects: each
/// row's runs of an entry, a run extended downwards while the rows below repeat it. Together
/// they cover every cell once.
std::vector<KeyedRect> EntryBlocks(const PictureModel& model, const ChartPage& area);

/// The page's heading, counted from 1: «столбцы 1–60, строки 1–80».
std::string PageRanges(const ChartPage& page);

/// The symbols of the cells a page repeats from its neighbours, each drawn once in grey as
/// shapes (not text) into a recording of one cell, so that the PDF holds each once and every
/// repeated cell shows it by reference.
class RepeatedSymbols {
 public:
  explicit RepeatedSymbols(double cell);
  ~RepeatedSymbols();
  RepeatedSymbols(const RepeatedSymbols&) = delete;
  RepeatedSymbols& operator=(const RepeatedSymbols&) = delete;

  /// Draws symbol `symbol` in the cell whose top-left corner is (x, y).
  void Show(cairo_t* cr, int symbol, double x, double y) const;

 private:
  std::array<cairo_surface_t*, kPrintedSymbolCount> recordings_{};
};

/// What a chart page draws from.
struct ChartSource {
  const PictureModel* model = nullptr;
  /// Each entry's printed symbol (Pattern::PrintedSymbols).
  const std::array<int, kPaletteSize>* symbols = nullptr;
  const FrameLines* frames = nullptr;
  const SymbolFont* font = nullptr;
  const RepeatedSymbols* repeated = nullptr;
  /// The fill of each palette entry's cells, or none for a black-and-white chart.
  const std::array<Colour, kPaletteSize>* fills = nullptr;
  /// The pattern's title, author and copyright, shown in every page's heading; may be empty.
  std::string label;
};

/// Draws chart page `index` of `layout` on a page of `layout.page` (numbered from 1 of
/// `layout.pages.size()` in its heading, beside its cells and the label): fills, the cells' symbols as one text run a row, the overlap from the neighbouring
/// pages shaded with its symbols drawn as shapes (so the page's text holds its own cells only),
/// thin lines between cells, bold lines every 10, the outline frames, numbers every 10 counted
/// over the whole pattern and the centre arrows. Does not end the page.
void DrawChartPage(cairo_t* cr, const ChartSource& source, const ChartLayout& layout, std::size_t index);

}  // namespace kanvik::pdf
