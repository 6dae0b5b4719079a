#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formats/oxs.h"
#include "raster/colour.h"
#include "raster/picture.h"
#include "scheme/pattern.h"
#include "threads/thread_range.h"

namespace kanvik {

/// An OXS chart as a picture of one pixel a stitch, and what is needed to name its colours by
/// the chart's own threads.
struct OxsPicture {
  Picture picture;
  /// The chart's cloth, and whether some cell has no full stitch and shows it.
  Colour cloth = kWhite;
  bool clothCells = false;
  /// The colour the cloth's cells have in `picture`: the cloth's own, or one step from it where
  /// a thread has the cloth's colour, so that the two stay apart.
  Colour clothPixel = kWhite;
  /// The pixel colours that are a thread of the range (index into it).
  std::vector<std::pair<Colour, int>> rangeThreads;
  /// The symbol number each thread's colour shows, where every thread of the chart names one of
  /// ours (see kOxsSymbolFont): the 33rd symbol, printed for an entry that shows the blank in the
  /// scheme, as the blank. Empty for a chart of another program, whose symbols are its own.
  std::vector<std::pair<Colour, int>> symbols;
  /// The chart's title (empty when it gives none, or only spaces), author and copyright line.
  std::string title;
  std::string author;
  std::string copyright;
  /// What the file held that could not be kept (see ReadOxs).
  std::vector<std::string> dropped;
};

/// Each full stitch's cell takes its thread's colour: for a thread of the range (its brand, or
/// none, and a number the range has) the range's colour, for any other the file's. The last
/// stitch of a cell holds. Cells without one are the cloth.
OxsPicture PictureOfOxs(const OxsRead& read, const ThreadRange& range);

/// The pattern of the chart's picture, at its size or another, on the chart's cloth: each colour
/// that is a thread of the range named by that thread, every other by its nearest among
/// `threads` (the whole range or a stash). The blank
/// symbol goes to the cloth's entry, which has no thread, or where no cell is the cloth to an
/// unused entry, so that no stitched colour shows it. The symbols are the chart's own where it
/// is one of ours (see KeepChartSymbols), else chosen to read (ChooseReadableSymbols). Throws
/// TooManyColoursError past 32 colours.
Pattern PatternOfOxs(const Picture& sized, const OxsPicture& oxs, const ThreadSelection& threads);

/// Gives each stitched entry the symbol a chart of ours names for its colour, the pattern's cloth
/// entry (the cloth's cells, as PatternOfOxs marks it) the blank unless a thread has it, and the entries without cells the
/// symbols left, in order. Returns false, the symbols as they were, when the chart's symbols are
/// not ours, or a stitched colour has none, or two name the same.
bool KeepChartSymbols(Pattern& pattern, const OxsPicture& oxs);

/// The line the tool writes for what was dropped, «Из схемы OXS не перенесено: ...»; empty
/// when nothing was.
std::string OxsDroppedLine(const std::vector<std::string>& dropped);

}  // namespace kanvik
