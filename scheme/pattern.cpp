/*
 * Tallies a pattern's cells per palette entry in one grid scan.
 */
#include "scheme/pattern.h"

namespace kanvik {

std::array<long, kPaletteSize> Pattern::CellsPerEntry() const {
  std::array<long, kPaletteSize> counts{};
  if (Empty()) return counts;
  const std::uint8_t* cell = model.grid.Data();
  // The mask keeps the index below 32: byte 0x25 counts under entry 5.
  for (std::size_t i = 0; i < model.grid.Size(); ++i) ++counts[cell[i] & kColourIndexMask];
  return counts;
}

}  // namespace kanvik
