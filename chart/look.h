#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "raster/colour.h"
#include "scheme/pattern.h"

namespace kanvik {

/// Pixels a stitch of the stitched look: the default, and the range offered.
inline constexpr int kDefaultLookScale = 8;
inline constexpr int kLeastLookScale = 2;
inline constexpr int kMostLookScale = 32;

/// The stitched look of one stitch: `scale` x `scale` RGB pixels (3 bytes each, row by row) of
/// a cross in `thread` over `cloth`, the lower leg first and the upper over it, each shaded like
/// a round thread, going into the cloth's holes at the cell's corners; only the cloth when
/// `thread` is none.
std::vector<std::uint8_t> StitchTile(std::optional<Colour> thread, Colour cloth, int scale);

/// The finished piece as it will look, as an RGB PNG file: each stitch drawn as a cross in its
/// entry's thread colour over the cloth (the pattern's cloth colour, white when it has none; the
/// cloth entry's cells are bare cloth), `scale` pixels a stitch (kLeastLookScale to
/// kMostLookScale). No bytes when the pattern has no cells. Throws Error "Range check error"
/// for a scale out of range.
std::vector<std::uint8_t> LookPng(const Pattern& pattern, int scale);

}  // namespace kanvik
