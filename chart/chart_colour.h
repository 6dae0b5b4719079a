#pragma once

#include "raster/colour.h"

namespace kanvik {

/// The fill of a chart cell in colour: the thread's colour mixed with white in linear light until
/// its luminance is high enough for black symbols to stay readable (colours already that light
/// are kept).
Colour ChartFill(Colour thread);

}  // namespace kanvik
