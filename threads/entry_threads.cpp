#include "threads/entry_threads.h"

namespace kanvik {

std::vector<EntryThread> EntryThreads(const Pattern& pattern, const ThreadUseSettings& settings) {
  CheckThreadUse(settings);
  std::vector<EntryThread> entries;
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  const int clothEntry = pattern.ClothEntry();
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto e = static_cast<std::size_t>(entry);
    if (cells[e] == 0) continue;
    const bool cloth = entry == clothEntry;
    const long stitches = cloth ? 0 : cells[e];
    const double metres = ThreadMetres(stitches, settings);
    entries.push_back({entry, pattern.symbols.SymbolNumber(entry), cloth,
                       cloth ? std::nullopt : pattern.threads[e], cells[e], stitches, metres, Skeins(metres)});
  }
  return entries;
}

std::array<Colour, kPaletteSize> ThreadColours(const Pattern& pattern, const std::vector<EntryThread>& entries) {
  std::array<Colour, kPaletteSize> colours{};
  for (const EntryThread& used : entries) {
    Colour& colour = colours.at(static_cast<std::size_t>(used.entry));
    if (used.cloth)
      colour = pattern.ClothColour();
    else if (used.thread)
      colour = used.thread->colour;
  }
  return colours;
}

}  // namespace kanvik
