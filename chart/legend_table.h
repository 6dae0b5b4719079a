#pragma once

#include <cairo.h>

#include <optional>
#include <span>

#include <string>

#include "chart/symbol_font.h"
#include "raster/colour.h"
#include "threads/entry_threads.h"

namespace kanvik::pdf {

/// What the notes under the legend explain besides ΔE.
struct LegendNotes {
  std::optional<int> frameThreshold;  // the outline pass's threshold, when the chart shows frames
  bool overlap = false;               // the chart pages repeat their neighbours' edges
};

/// The height of the legend of `rows` threads with its notes, in points.
double LegendTableHeight(std::size_t rows);

/// The legend from (left, top): a heading (the thread column named for `brand`), then one row
/// per entry in the order given: the symbol (at `symbolSide`, the chart's cell, so that the
/// symbol font keeps one size), a swatch of the thread colour, the thread's number and name,
/// stitches, metres of single strand, skeins and ΔE (PatternThread::deltaE), flagged «!» when
/// it is above 5 as shown, to one decimal; the cloth's row says it is not
/// stitched, with a swatch of `cloth`. Then the notes.
void DrawLegendTable(cairo_t* cr, std::span<const EntryThread> threads, const std::string& brand, Colour cloth,
                     const SymbolFont& font, double symbolSide, const LegendNotes& notes, double left, double top);

}  // namespace kanvik::pdf
