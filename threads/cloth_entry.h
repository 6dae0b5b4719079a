#pragma once

#include <optional>

#include "raster/colour.h"
#include "scheme/pattern.h"

namespace kanvik {

/// How near an entry's colour must be to the cloth's for its cells to be the cloth: CIEDE2000 2,
/// about the least difference an eye sees between two colours side by side. A colour farther off
/// is something the stitcher would see missing, so it is stitched.
constexpr double kClothDeltaE = 2.0;

/// The entry of the pattern whose colour lies nearest `cloth` within kClothDeltaE, among the
/// entries that occur; -1 when none does.
int ClothEntryNear(const Pattern& pattern, Colour cloth);

/// Decides the pattern's cloth by colour: its colour becomes `cloth` and its entry the one
/// ClothEntryNear finds; with no cloth (a pattern stitched all over) every entry is stitched and
/// the colour stays white.
void FindCloth(Pattern& pattern, const std::optional<Colour>& cloth);

}  // namespace kanvik
