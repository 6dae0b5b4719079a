#include "chart/chart_pages.h"

#include <algorithm>
#include <cmath>

#include "chart/pdf_draw.h"
#include "scheme/pattern.h"

namespace kanvik::pdf {
namespace {

constexpr int kBoldEvery = 10;
const double kMargin = Mm(12);
const double kHeading = Mm(8);  // the heading line above the chart
const double kEdge = Mm(7);     // beside each side of the grid: numbers, then the centre arrow

const double kThinLine = 0.3;
const double kBoldLine = 0.9;
const double kFrameLine = 1.6;
constexpr double kThinGrey = 0.55;

struct Grid {
  double x = 0;  // top-left corner of the page's first own cell; the overlap lies before it
  double y = 0;
  double cell = 0;
  double Left(int column) const { return x + cell * column; }
  double Top(int row) const { return y + cell * row; }
};

// The room for cells on a page, in points.
double RoomAcross(PageSize size) { return size.width - 2 * kMargin - 2 * kEdge; }
double RoomDown(PageSize size) { return size.height - 2 * kMargin - kHeading - 2 * kEdge; }

// The shown area centred across the page, below the heading.
Grid PlaceGrid(const ChartLayout& layout, const ChartPage& page, PageSize size) {
  const ChartPage shown = ShownArea(layout, page);
  const double cell = layout.cell;
  return {(size.width - cell * shown.columns) / 2 + cell * (page.column - shown.column),
          kMargin + kHeading + kEdge + cell * (page.row - shown.row), cell};
}

// The longest start of `text` that, with an ellipsis after it where it is cut, takes at most
// `width` in the current font; cut between whole UTF-8 characters.
std::string CutToWidth(cairo_t* cr, const std::string& text, double width) {
  if (TextWidth(cr, text) <= width) return text;
  std::vector<std::size_t> ends;  // where each character ends
  for (std::size_t i = 1; i <= text.size(); ++i)
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
  const auto cut = [&](std::size_t characters) { return text.substr(0, ends[characters - 1]) + "\u2026"; };
  std::size_t fits = 0;  // characters kept: the most that fit, found by halving
  for (std::size_t low = 1, high = ends.size(); low <= high;) {
    const std::size_t middle = (low + high) / 2;
    if (TextWidth(cr, cut(middle)) <= width) {
      fits = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return fits == 0 ? std::string() : cut(fits);
}

// The cells on the left, the sheet on the right, and the label centred between them, cut to
// the room there is.
void DrawHeading(cairo_t* cr, const ChartPage& page, const std::string& label, std::size_t index, std::size_t count,
                 PageSize size) {
  const double baseline = kMargin + Mm(5);
  const double gap = Mm(5);
  cairo_set_source_rgb(cr, 0, 0, 0);
  SelectTextFont(cr, 10, true);
  const std::string ranges = PageRanges(page);
  ShowText(cr, kMargin, baseline, ranges);
  const double left = kMargin + TextWidth(cr, ranges) + gap;
  SelectTextFont(cr, 9);
  const std::string sheet = "лист " + std::to_string(index + 1) + " из " + std::to_string(count);
  ShowText(cr, size.width - kMargin, baseline, sheet, Align::Right);
  const double right = size.width - kMargin - TextWidth(cr, sheet) - gap;
  if (label.empty() || right <= left) return;
  const std::string shown = CutToWidth(cr, label, right - left);
  ShowText(cr, (left + right) / 2, baseline, shown, Align::Centre);
}

// Row by row, top to bottom, each row one run of text: the page's text reads back as its cells.
// On a colour chart a row is cut where the ink changes between black and white, still in order.
void DrawSymbols(cairo_t* cr, const ChartSource& source, const ChartPage& page, const Grid& grid) {
  source.font->Select(cr, grid.cell);
  std::vector<int> symbols(static_cast<std::size_t>(page.columns));
  std::vector<Colour> inks(symbols.size(), kBlack);
  for (int r = 0; r < page.rows; ++r) {
    for (int c = 0; c < page.columns; ++c) {
      const int entry = source.model->grid.EntryAt(page.column + c, page.row + r);
      symbols[static_cast<std::size_t>(c)] = (*source.symbols)[static_cast<std::size_t>(entry)];
      if (source.fills != nullptr)
        inks[static_cast<std::size_t>(c)] = SymbolInkOn((*source.fills)[static_cast<std::size_t>(entry)]);
    }
    // The cloth's cells are left out: a blank cell is not a stitch, so it carries no character.
    std::size_t first = 0;
    while (first < symbols.size()) {
      if (symbols[first] == kBlankSymbol) {
        ++first;
        continue;
      }
      std::size_t end = first + 1;
      while (end < symbols.size() && inks[end] == inks[first] && symbols[end] != kBlankSymbol) ++end;
      SetColour(cr, inks[first]);
      SymbolFont::ShowRow(cr, std::span(symbols).subspan(first, end - first), grid.Left(static_cast<int>(first)),
                          grid.Top(r), grid.cell);
      first = end;
    }
  }
}

// The grid lines of one weight: bold ones every 10 cells of the whole pattern and along the
// page's edges, thin ones between.
void AddGridLines(cairo_t* cr, const ChartPage& page, const Grid& grid, bool bold) {
  for (int c = 0; c <= page.columns; ++c) {
    const bool isBold = (page.column + c) % kBoldEvery == 0 || c == page.columns;
    if (isBold != bold) continue;
    cairo_move_to(cr, grid.Left(c), grid.Top(0));
    cairo_line_to(cr, grid.Left(c), grid.Top(page.rows));
  }
  for (int r = 0; r <= page.rows; ++r) {
    const bool isBold = (page.row + r) % kBoldEvery == 0 || r == page.rows;
    if (isBold != bold) continue;
    cairo_move_to(cr, grid.Left(0), grid.Top(r));
    cairo_line_to(cr, grid.Left(page.columns), grid.Top(r));
  }
}

void DrawGrid(cairo_t* cr, const ChartPage& page, const Grid& grid) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  AddGridLines(cr, page, grid, false);
  cairo_set_source_rgb(cr, kThinGrey, kThinGrey, kThinGrey);
  cairo_set_line_width(cr, kThinLine);
  cairo_stroke(cr);
  AddGridLines(cr, page, grid, true);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kBoldLine);
  cairo_stroke(cr);
}

// The outline pass's frames: each straight stretch of framed edges one line.
void DrawFrames(cairo_t* cr, const FrameLines& frames, const ChartPage& page, const Grid& grid) {
  if (frames.Empty()) return;
  for (int c = 0; c <= page.columns; ++c) {
    int r = 0;
    while (r < page.rows) {
      if (!frames.Has(page.column + c, page.row + r, FrameLines::kLeft)) {
        ++r;
        continue;
      }
      const int first = r;
      while (r < page.rows && frames.Has(page.column + c, page.row + r, FrameLines::kLeft)) ++r;
      cairo_move_to(cr, grid.Left(c), grid.Top(first));
      cairo_line_to(cr, grid.Left(c), grid.Top(r));
    }
  }
  for (int r = 0; r <= page.rows; ++r) {
    int c = 0;
    while (c < page.columns) {
      if (!frames.Has(page.column + c, page.row + r, FrameLines::kTop)) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < page.columns && frames.Has(page.column + c, page.row + r, FrameLines::kTop)) ++c;
      cairo_move_to(cr, grid.Left(first), grid.Top(r));
      cairo_line_to(cr, grid.Left(c), grid.Top(r));
    }
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kFrameLine);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// 10, 20 ... at the bold lines above and left of the grid, counted over the whole pattern.
void DrawNumbers(cairo_t* cr, const ChartPage& page, const Grid& grid) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  SelectTextFont(cr, 5.5);
  for (int c = 0; c <= page.columns; ++c) {
    const int line = page.column + c;
    if (line > 0 && line % kBoldEvery == 0)
      ShowText(cr, grid.Left(c), grid.Top(0) - Mm(1.2), std::to_string(line), Align::Centre);
  }
  for (int r = 0; r <= page.rows; ++r) {
    const int line = page.row + r;
    if (line > 0 && line % kBoldEvery == 0)
      ShowText(cr, grid.Left(0) - Mm(1), grid.Top(r) + Mm(0.7), std::to_string(line), Align::Right);
  }
}

// A filled triangle with its point at (x, y), pointing along (dx, dy).
void AddArrow(cairo_t* cr, double x, double y, double dx, double dy) {
  const double length = Mm(2.4);
  const double half = Mm(1.2);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x - dx * length - dy * half, y - dy * length - dx * half);
  cairo_line_to(cr, x - dx * length + dy * half, y - dy * length + dx * half);
  cairo_close_path(cr);
}

// Arrows on all four sides at the pattern's middle column and row, where the page shows them.
void DrawCentreArrows(cairo_t* cr, const PictureModel& model, const ChartPage& page, const Grid& grid) {
  const double middleColumn = (model.lastColumn + 1) / 2.0 - page.column;
  const double middleRow = (model.lastRow + 1) / 2.0 - page.row;
  if (middleColumn >= 0 && middleColumn <= page.columns) {
    const double x = grid.x + grid.cell * middleColumn;
    AddArrow(cr, x, grid.Top(0) - Mm(3.9), 0, 1);
    AddArrow(cr, x, grid.Top(page.rows) + Mm(1), 0, -1);
  }
  if (middleRow >= 0 && middleRow <= page.rows) {
    const double y = grid.y + grid.cell * middleRow;
    AddArrow(cr, grid.Left(0) - Mm(4.6), y, 1, 0);
    AddArrow(cr, grid.Left(page.columns) + Mm(1), y, -1, 0);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
}

}  // namespace

std::vector<int> CutAtTens(int cells, int room) {
  if (cells <= 0) return {};
  if (cells <= room) return {cells};
  const int tens = (cells + kBoldEvery - 1) / kBoldEvery;
  for (int pieces = 2; pieces <= tens; ++pieces) {
    // The first pieces share `first` tens as evenly as they can, the larger ones first; the last
    // takes what is left. Of every such cut that fits, the one whose widest and narrowest pieces
    // differ least.
    std::vector<int> best;
    int bestSpread = cells;
    for (int first = pieces - 1; first < tens; ++first) {
      std::vector<int> widths;
      widths.reserve(static_cast<std::size_t>(pieces));
      const int share = first / (pieces - 1);
      const int larger = first % (pieces - 1);
      for (int i = 0; i < pieces - 1; ++i) widths.push_back(kBoldEvery * (share + (i < larger ? 1 : 0)));
      widths.push_back(cells - kBoldEvery * first);
      bool fits = true;
      for (int i = 0; i < pieces; ++i) {
        const int overlap = kOverlapCells * ((i > 0 ? 1 : 0) + (i + 1 < pieces ? 1 : 0));
        fits = fits && widths[static_cast<std::size_t>(i)] + overlap <= room;
      }
      const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
      if (fits && *widest - *narrowest < bestSpread) {
        bestSpread = *widest - *narrowest;
        best = std::move(widths);
      }
    }
    if (!best.empty()) return best;
  }
  // Pages of ten cells and their overlap always fit the least room a paper gives.
  std::vector<int> tensOnly(static_cast<std::size_t>(tens), kBoldEvery);
  tensOnly.back() = cells - kBoldEvery * (tens - 1);
  return tensOnly;
}

ChartPage ShownArea(const ChartLayout& layout, const ChartPage& page) {
  const int left = std::max(0, page.column - kOverlapCells);
  const int top = std::max(0, page.row - kOverlapCells);
  const int right = std::min(layout.columns, page.column + page.columns + kOverlapCells);
  const int bottom = std::min(layout.rows, page.row + page.rows + kOverlapCells);
  return {left, top, right - left, bottom - top};
}

namespace {

// The layout on pages of one size and way up.
ChartLayout LayOutOn(int columns, int rows, PageSize page) {
  ChartLayout layout;
  layout.page = page;
  layout.cell = Mm(kMostCellMm);
  if (columns <= 0 || rows <= 0) return layout;
  layout.columns = columns;
  layout.rows = rows;
  const double least = Mm(kLeastCellMm);
  const std::vector<int> widths = CutAtTens(columns, static_cast<int>(RoomAcross(page) / least));
  const std::vector<int> heights = CutAtTens(rows, static_cast<int>(RoomDown(page) / least));
  layout.across = static_cast<int>(widths.size());
  layout.down = static_cast<int>(heights.size());
  for (int row = 0, down = 0; down < layout.down; row += heights[static_cast<std::size_t>(down++)])
    for (int column = 0, across = 0; across < layout.across; column += widths[static_cast<std::size_t>(across++)])
      layout.pages.push_back(
          {column, row, widths[static_cast<std::size_t>(across)], heights[static_cast<std::size_t>(down)]});
  int widest = 0;
  int highest = 0;
  for (const ChartPage& p : layout.pages) {
    const ChartPage shown = ShownArea(layout, p);
    widest = std::max(widest, shown.columns);
    highest = std::max(highest, shown.rows);
  }
  layout.cell = std::min({layout.cell, RoomAcross(page) / widest, RoomDown(page) / highest});
  return layout;
}

}  // namespace

ChartLayout LayOutChart(int columns, int rows, PageSize paper) {
  ChartLayout upright = LayOutOn(columns, rows, paper);
  ChartLayout turned = LayOutOn(columns, rows, {paper.height, paper.width});
  return turned.pages.size() < upright.pages.size() ? turned : upright;
}

std::vector<KeyedRect> EntryBlocks(const PictureModel& model, const ChartPage& area) {
  return RunRects({area.column, area.row, area.columns, area.rows},
                  [&](int x, int y) { return model.grid.EntryAt(x, y); });
}

namespace {

// Fills each block in its entry's colour, each entry's blocks at once.
void FillBlocks(cairo_t* cr, const std::vector<KeyedRect>& blocks, const std::array<Colour, kPaletteSize>& colours,
                const ChartPage& page, const Grid& grid) {
  std::array<std::vector<const Rect*>, kPaletteSize> byEntry;
  for (const KeyedRect& block : blocks) byEntry[static_cast<std::size_t>(block.key)].push_back(&block.rect);
  // Entries of one colour (two picture colours matched to one thread) share one path, so that
  // no hairline shows where their blocks meet.
  std::array<bool, kPaletteSize> filled{};
  for (std::size_t entry = 0; entry < byEntry.size(); ++entry) {
    if (filled[entry] || byEntry[entry].empty()) continue;
    for (std::size_t same = entry; same < byEntry.size(); ++same) {
      if (colours[same] != colours[entry]) continue;
      filled[same] = true;
      for (const Rect* b : byEntry[same])
        cairo_rectangle(cr, grid.Left(b->x - page.column), grid.Top(b->y - page.row), grid.cell * b->width,
                        grid.cell * b->height);
    }
    SetColour(cr, colours[entry]);
    cairo_fill(cr);
  }
}

}  // namespace

std::string PageRanges(const ChartPage& page) {
  const auto range = [](int first, int count) {
    return std::to_string(first + 1) + "\u2013" + std::to_string(first + count);
  };
  return "столбцы " + range(page.column, page.columns) + ", строки " + range(page.row, page.rows);
}

namespace {

// The overlap is everything shown that is not the page's own: shaded grey over the fills, its
// symbols drawn as shapes in grey, so that it reads as a reminder and the page's text holds
// only its own cells.
constexpr double kOverlapShade = 0.55;
constexpr double kOverlapShadeAlpha = 0.3;
constexpr double kOverlapInk = 0.45;

bool Owns(const ChartPage& page, int column, int row) {
  return column >= page.column && column < page.column + page.columns && row >= page.row &&
         row < page.row + page.rows;
}

void DrawOverlap(cairo_t* cr, const ChartSource& source, const ChartPage& page, const ChartPage& shown,
                 const Grid& grid) {
  if (shown.columns == page.columns && shown.rows == page.rows) return;
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, grid.Left(shown.column - page.column), grid.Top(shown.row - page.row),
                  grid.cell * shown.columns, grid.cell * shown.rows);
  cairo_rectangle(cr, grid.Left(0), grid.Top(0), grid.cell * page.columns, grid.cell * page.rows);
  cairo_set_source_rgba(cr, kOverlapShade, kOverlapShade, kOverlapShade, kOverlapShadeAlpha);
  cairo_fill(cr);
  cairo_restore(cr);

  for (int row = shown.row; row < shown.row + shown.rows; ++row)
    for (int column = shown.column; column < shown.column + shown.columns; ++column) {
      if (Owns(page, column, row)) continue;
      source.repeated->Show(cr, (*source.symbols)[static_cast<std::size_t>(source.model->grid.EntryAt(column, row))],
                            grid.Left(column - page.column), grid.Top(row - page.row));
    }
}

}  // namespace

RepeatedSymbols::RepeatedSymbols(double cell) {
  // The glyph's pixels as the symbol font draws them: kInkPixel of the cell each, the glyph
  // centred in the cell, each row's runs of ink one rectangle.
  const double pixel = cell * SymbolFont::kInkPixel;
  const double offset = (cell - pixel * kSymbolSize) / 2;
  const cairo_rectangle_t extents{0, 0, cell, cell};
  for (std::size_t symbol = 0; symbol < recordings_.size(); ++symbol) {
    const GlyphRows& glyph = PrintedSymbolRows(static_cast<int>(symbol));
    const auto inked = [&glyph](int x, int y) {
      return ((glyph.rows[static_cast<std::size_t>(y)] >> (glyph.size - 1 - x)) & 1) != 0;
    };
    recordings_[symbol] = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(recordings_[symbol]);
    for (int y = 0; y < glyph.size; ++y)
      for (int x = 0; x < glyph.size;) {
        if (!inked(x, y)) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < glyph.size && inked(x, y)) ++x;
        cairo_rectangle(cr, offset + pixel * start, offset + pixel * y, pixel * (x - start), pixel);
      }
    cairo_set_source_rgb(cr, kOverlapInk, kOverlapInk, kOverlapInk);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
}

RepeatedSymbols::~RepeatedSymbols() {
  for (cairo_surface_t* recording : recordings_) cairo_surface_destroy(recording);
}

void RepeatedSymbols::Show(cairo_t* cr, int symbol, double x, double y) const {
  cairo_surface_t* recording = recordings_.at(static_cast<std::size_t>(symbol));
  if (recording == nullptr) return;
  cairo_set_source_surface(cr, recording, x, y);
  cairo_paint(cr);
}

void DrawChartPage(cairo_t* cr, const ChartSource& source, const ChartLayout& layout, std::size_t index) {
  const PageSize size = layout.page;
  const ChartPage& page = layout.pages.at(index);
  const ChartPage shown = ShownArea(layout, page);
  const Grid grid = PlaceGrid(layout, page, size);
  const Grid shownGrid{grid.Left(shown.column - page.column), grid.Top(shown.row - page.row), grid.cell};
  DrawHeading(cr, page, source.label, index, layout.pages.size(), size);
  if (source.fills != nullptr) FillBlocks(cr, EntryBlocks(*source.model, shown), *source.fills, shown, shownGrid);
  DrawSymbols(cr, source, page, grid);
  DrawOverlap(cr, source, page, shown, grid);
  DrawGrid(cr, shown, shownGrid);
  DrawFrames(cr, *source.frames, shown, shownGrid);
  DrawNumbers(cr, shown, shownGrid);
  DrawCentreArrows(cr, *source.model, shown, shownGrid);
}

}  // namespace kanvik::pdf
