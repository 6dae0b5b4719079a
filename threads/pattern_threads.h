#pragma once

#include "raster/picture.h"
#include "scheme/pattern.h"
#include "threads/thread_range.h"

namespace kanvik {

/// The pattern of a picture taken as it is: its model, and every entry that occurs named by
/// its nearest thread among `threads`. Throws TooManyColoursError past 32 colours and
/// OverLimitError past 500 x 500.
Pattern PatternOf(const Picture& picture, const ThreadSelection& threads);

/// A thread of the range as the pattern names it, with its colour errors for `entry` measured
/// as PatternThread::deltaE and stitchDeltaE say.
PatternThread ThreadForEntry(const Pattern& pattern, int entry, const ThreadRange& range, int thread,
                          ThreadSource source);

/// The colour errors of every entry's thread, by palette index, as PatternThread defines them.
struct EntryErrors {
  std::array<double, kPaletteSize> ofMean{};     ///< PatternThread::deltaE
  std::array<double, kPaletteSize> perStitch{};  ///< PatternThread::stitchDeltaE
};

/// Names every entry that occurs by the thread `threadOf(entry)` gives (an index into the
/// range), measuring each one's colour error in one pass over the cells, unless `known` holds
/// the errors already (a reduction's, worked out as it chose the threads).
template <typename ThreadOf>
void NameThreads(Pattern& pattern, const ThreadRange& range, ThreadSource source, ThreadOf threadOf,
                 const EntryErrors* known = nullptr);

/// The colour errors of every entry against `thread`'s colour (see PatternThread::deltaE and
/// stitchDeltaE), for every entry at once, in one pass over the cells; entries that do not
/// occur get 0.
EntryErrors ThreadErrors(const Pattern& pattern, const std::array<Colour, kPaletteSize>& thread);

template <typename ThreadOf>
void NameThreads(Pattern& pattern, const ThreadRange& range, ThreadSource source, ThreadOf threadOf,
                 const EntryErrors* known) {
  pattern.brand = std::string(range.Brand());
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  std::array<Colour, kPaletteSize> colours{};
  std::array<int, kPaletteSize> chosen{};
  chosen.fill(-1);
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto e = static_cast<std::size_t>(entry);
    pattern.threads[e].reset();
    if (cells[e] == 0) continue;
    chosen[e] = threadOf(entry);
    if (chosen[e] >= 0) colours[e] = range.At(chosen[e]).colour;
  }
  const EntryErrors errors = known != nullptr ? *known : ThreadErrors(pattern, colours);
  for (std::size_t e = 0; e < chosen.size(); ++e) {
    if (chosen[e] < 0) continue;
    const Thread& thread = range.At(chosen[e]);
    pattern.threads[e] = PatternThread{std::string(thread.number), std::string(thread.name), thread.colour, source,
                                       errors.ofMean[e], errors.perStitch[e]};
  }
}

}  // namespace kanvik
