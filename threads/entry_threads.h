#pragma once

#include <array>
#include <optional>
#include <vector>

#include "scheme/pattern.h"
#include "threads/thread_use.h"

namespace kanvik {

/// One palette entry that occurs in the pattern, with its thread and what it takes.
struct EntryThread {
  int entry;   // palette index 0-31
  int symbol;  // its symbol on the printed chart (Pattern::PrintedSymbols), kExtraSymbol included
  /// True for the cloth's entry: its cells are the cloth, not stitches.
  bool cloth;
  /// True for a stitched entry that the scheme shows blank, as it shows the cloth: the printed
  /// chart gives it `symbol` instead.
  bool blankInScheme;
  std::optional<PatternThread> thread;  // none for the cloth
  long cells;                           // cells of this entry
  long stitches;                        // cells stitched: 0 for the cloth
  long areas;                           // separate 4-connected areas stitched: 0 for the cloth
  long starts;                          // runs of thread (StitchLayout::starts): 0 for the cloth
  long loneStitches;                    // stitches with no 4-neighbour of the same entry
  double metres;
  int skeins;
};

/// The shape of each entry's cells: how many separate 4-connected areas they make, how many
/// cells have no 4-neighbour of the same entry, and how thread carried on the back joins the
/// areas into runs (see StitchLayout).
struct EntryAreas {
  std::array<long, kPaletteSize> areas{};
  std::array<long, kPaletteSize> lone{};
  std::array<long, kPaletteSize> starts{};
  std::array<double, kPaletteSize> carriedSpacings{};
};

/// Counts every entry's areas, lone cells and runs of thread, in time linear in the cells: a
/// union-find of the cells with their side neighbours of the same entry gives the areas; then the
/// areas within kCarryCells of one another are joined, the shortest carries first (Kruskal's
/// order), so that each run's carried thread is the least that joins its areas.
EntryAreas CountEntryAreas(const Pattern& pattern);

/// The entries of the pattern that occur in it, in entry order; none for an empty pattern.
/// Throws Error kRangeCheckError for thread use settings out of range.
std::vector<EntryThread> EntryThreads(const Pattern& pattern, const ThreadUseSettings& settings);

/// Each entry's colour as stitched, by palette index: its thread's colour, the cloth's colour for
/// the cloth entry; black for entries that do not occur or have no thread. Counts no thread use,
/// so it costs one pass over the cells.
std::array<Colour, kPaletteSize> ThreadColours(const Pattern& pattern);

}  // namespace kanvik
