#pragma once

#include <vector>

#include "photo/photo_reduction.h"
#include "raster/colour.h"
#include "raster/picture.h"

namespace kanvik {

/// The colours of a reduced picture, the most used first (ties: the lower colour value first).
std::vector<Colour> ColoursByUse(const Picture& reduced);

/// A quick likeness of a reduction, shown in the photo dialog for the moment until the exact one
/// is ready: `picture` sampled at the stitch size (the nearest pixel for each stitch, which is
/// the picture itself when it already has that size), each stitch then given the nearest
/// colour of `palette` in RGB. A few milliseconds at 500 x 500 stitches.
Picture SketchOfReduction(const Picture& picture, StitchSize size, const std::vector<Colour>& palette);

}  // namespace kanvik
