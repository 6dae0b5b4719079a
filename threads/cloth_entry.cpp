/*
 * Picks the palette entry that stands for the cloth by CIEDE2000 difference and records it in the
 * pattern.
 */
#include "threads/cloth_entry.h"

#include <array>
#include <cstddef>

#include "threads/colour_science.h"

namespace kanvik {

int ClothEntryNear(const Pattern& pattern, Colour cloth) {
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  const Lab clothLab = LabFromColour(cloth);
  int nearest = -1;
  // Starting at the limit lets a difference of exactly 2.0 still qualify; after a first find, an
  // equal difference keeps the lower entry.
  double nearestDeltaE = kClothDeltaE;
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto e = static_cast<std::size_t>(entry);
    if (cells[e] == 0) continue;
    const double deltaE = Ciede2000(LabFromColour(pattern.model.palette[e]), clothLab);
    if (deltaE > nearestDeltaE || (nearest >= 0 && deltaE == nearestDeltaE)) continue;
    nearest = entry;
    nearestDeltaE = deltaE;
  }
  return nearest;
}

void FindCloth(Pattern& pattern, const std::optional<Colour>& cloth) {
  pattern.clothColour = cloth.value_or(kWhite);
  // The entry can be -1 even with a cloth given, when no occurring colour is near enough.
  pattern.clothEntry = cloth ? ClothEntryNear(pattern, *cloth) : -1;
}

}  // namespace kanvik
