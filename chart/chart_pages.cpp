#include "chart/chart_pages.h"

#include <algorithm>
#include <cmath>

#include "chart/pdf_draw.h"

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

int WholeTens(double cells) { return std::max(kBoldEvery, static_cast<int>(cells) / kBoldEvery * kBoldEvery); }

struct Grid {
  double x = 0;  // top-left corner of the page's first cell
  double y = 0;
  double cell = 0;
  double Left(int column) const { return x + cell * column; }
  double Top(int row) const { return y + cell * row; }
};

Grid PlaceGrid(const ChartPage& page, PageSize size) {
  const double cell = ChartCellSide();
  return {(size.width - cell * page.columns) / 2, kMargin + kHeading + kEdge, cell};
}

void DrawHeading(cairo_t* cr, const ChartPage& page, std::size_t index, std::size_t count, PageSize size) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  SelectTextFont(cr, 10, true);
  ShowText(cr, kMargin, kMargin + Mm(5), PageRanges(page));
  SelectTextFont(cr, 9);
  ShowText(cr, size.width - kMargin, kMargin + Mm(5),
           "лист " + std::to_string(index + 1) + " из " + std::to_string(count), Align::Right);
}

// Row by row, top to bottom, each row one run of text: the page's text reads back as its cells.
void DrawSymbols(cairo_t* cr, const ChartSource& source, const ChartPage& page, const Grid& grid) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  source.font->Select(cr, grid.cell);
  std::vector<int> symbols(static_cast<std::size_t>(page.columns));
  for (int r = 0; r < page.rows; ++r) {
    for (int c = 0; c < page.columns; ++c)
      symbols[static_cast<std::size_t>(c)] =
          source.symbols->SymbolNumber(source.model->grid.EntryAt(page.column + c, page.row + r));
    SymbolFont::ShowRow(cr, symbols, grid.Left(0), grid.Top(r), grid.cell);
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

double ChartCellSide() { return Mm(2.8); }

ChartLayout LayOutChart(int columns, int rows, PageSize page) {
  ChartLayout layout;
  const double cell = ChartCellSide();
  layout.pageColumns = WholeTens((page.width - 2 * kMargin - 2 * kEdge) / cell);
  layout.pageRows = WholeTens((page.height - 2 * kMargin - kHeading - 2 * kEdge) / cell);
  if (columns <= 0 || rows <= 0) return layout;
  layout.across = (columns + layout.pageColumns - 1) / layout.pageColumns;
  layout.down = (rows + layout.pageRows - 1) / layout.pageRows;
  for (int row = 0; row < rows; row += layout.pageRows)
    for (int column = 0; column < columns; column += layout.pageColumns)
      layout.pages.push_back(
          {column, row, std::min(layout.pageColumns, columns - column), std::min(layout.pageRows, rows - row)});
  return layout;
}

std::vector<EntryBlock> EntryBlocks(const PictureModel& model, const ChartPage& area) {
  std::vector<EntryBlock> blocks;
  // The block that ends on the row above and starts at each column, or -1.
  std::vector<int> openAt(static_cast<std::size_t>(area.columns), -1);
  std::vector<int> nextAt(openAt.size(), -1);
  for (int r = 0; r < area.rows; ++r) {
    const int y = area.row + r;
    std::fill(nextAt.begin(), nextAt.end(), -1);
    int c = 0;
    while (c < area.columns) {
      const int entry = model.grid.EntryAt(area.column + c, y);
      const int first = c;
      while (c < area.columns && model.grid.EntryAt(area.column + c, y) == entry) ++c;
      const int open = openAt[static_cast<std::size_t>(first)];
      int index = open;
      if (open >= 0 && blocks[static_cast<std::size_t>(open)].entry == entry &&
          blocks[static_cast<std::size_t>(open)].columns == c - first) {
        ++blocks[static_cast<std::size_t>(open)].rows;
      } else {
        index = static_cast<int>(blocks.size());
        blocks.push_back({entry, area.column + first, y, c - first, 1});
      }
      nextAt[static_cast<std::size_t>(first)] = index;
    }
    std::swap(openAt, nextAt);
  }
  return blocks;
}

namespace {

// Fills each block in its entry's colour, each entry's blocks at once.
void FillBlocks(cairo_t* cr, const std::vector<EntryBlock>& blocks, const std::array<Colour, kPaletteSize>& colours,
                const ChartPage& page, const Grid& grid) {
  std::array<std::vector<const EntryBlock*>, kPaletteSize> byEntry;
  for (const EntryBlock& block : blocks) byEntry[static_cast<std::size_t>(block.entry)].push_back(&block);
  // Entries of one colour (two picture colours matched to one thread) share one path, so that
  // no hairline shows where their blocks meet.
  std::array<bool, kPaletteSize> filled{};
  for (std::size_t entry = 0; entry < byEntry.size(); ++entry) {
    if (filled[entry] || byEntry[entry].empty()) continue;
    for (std::size_t same = entry; same < byEntry.size(); ++same) {
      if (colours[same] != colours[entry]) continue;
      filled[same] = true;
      for (const EntryBlock* b : byEntry[same])
        cairo_rectangle(cr, grid.Left(b->column - page.column), grid.Top(b->row - page.row), grid.cell * b->columns,
                        grid.cell * b->rows);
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

void DrawChartPage(cairo_t* cr, const ChartSource& source, const ChartLayout& layout, std::size_t index,
                   PageSize size) {
  const ChartPage& page = layout.pages.at(index);
  const Grid grid = PlaceGrid(page, size);
  DrawHeading(cr, page, index, layout.pages.size(), size);
  if (source.fills != nullptr) FillBlocks(cr, EntryBlocks(*source.model, page), *source.fills, page, grid);
  DrawSymbols(cr, source, page, grid);
  DrawGrid(cr, page, grid);
  DrawFrames(cr, *source.frames, page, grid);
  DrawNumbers(cr, page, grid);
  DrawCentreArrows(cr, *source.model, page, grid);
}

}  // namespace kanvik::pdf
