/*
 * Converts a pattern into the chart that the OXS writer takes, and loads OXS files from disk by
 * name. The conversion first goes over the palette entries, building the thread list and a table
 * from entry to thread number, then over the grid, looking up each cell in that table. The table
 * must therefore be complete before the grid pass begins.
 */
#include "formats/oxs_pattern.h"

#include <array>
#include <cstddef>
#include <string>

#include "formats/file_read.h"
#include "formats/inputs.h"
#include "formats/picture_file.h"

namespace kanvik {

OxsChart OxsChartOf(const Pattern& pattern, int fabricCount, int strands) {
  OxsChart chart;
  chart.width = pattern.Columns();
  chart.height = pattern.Rows();
  chart.title = pattern.title;
  chart.author = pattern.author;
  chart.copyright = pattern.copyright;
  chart.stitchesPerInchX = chart.stitchesPerInchY = fabricCount;
  chart.cloth = pattern.ClothColour();
  if (pattern.Empty()) return chart;

  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  const int clothEntry = pattern.ClothEntry();
  const std::array<int, kPaletteSize> printed = pattern.PrintedSymbols();
  std::array<int, kPaletteSize> palindex{};  // 0: no stitch
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto e = static_cast<std::size_t>(entry);
    // An entry with no cells is passed over like the cloth, so its table value stays 0 and the
    // thread numbers run on without a gap.
    if (entry == clothEntry || cells[e] == 0) continue;
    OxsThread thread;
    if (const std::optional<PatternThread>& named = pattern.threads[e]) {
      thread.brand = pattern.brand;
      thread.number = named->number;
      thread.name = named->name;
      thread.colour = named->colour;
    } else {
      thread.colour = pattern.model.palette[e];  // a colour no thread names yet
    }
    thread.strands = strands;
    thread.symbol = kOxsFirstSymbolCode + printed[e];
    thread.symbolFont = kOxsSymbolFont;
    chart.palette.push_back(std::move(thread));
    // Taken after the push, the size is the thread's number counted from 1: with entries 0 and 2
    // stitched and entry 1 the cloth, the table starts 1, 0, 2.
    palindex[e] = static_cast<int>(chart.palette.size());
  }
  for (int y = 0; y < chart.height; ++y)
    for (int x = 0; x < chart.width; ++x)
      if (const int thread = palindex[static_cast<std::size_t>(pattern.model.grid.EntryAt(x, y))]; thread != 0)
        chart.stitches.push_back({x, y, thread});
  return chart;
}

bool IsOxsFileName(std::string_view fileName) {
  const Input* input = InputForName(fileName);
  return input != nullptr && input->kind == InputKind::Oxs;
}

OxsRead LoadOxsFile(const std::string& fileName) {
  // One byte past the limit, so that a larger file is refused as one.
  return ReadOxs(LoadFileBytes(fileName, kOxsMaxFileBytes + 1));
}

}  // namespace kanvik
