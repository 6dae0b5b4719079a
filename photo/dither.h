#pragma once

#include "photo/area_cleanup.h"
#include "photo/colour_cells.h"
#include "photo/near_slots.h"

namespace kanvik::photo {

/// Error diffusion in CIELAB (Floyd and Steinberg's weights, serpentine), held back in three ways so
/// that it adds texture only where the picture has some: stitches whose source is flat around them
/// keep their nearest thread and pass nothing on, small errors are dropped, and the rest are
/// damped. Each stitch chooses among the slots nearest its own colour's cell.
void Dither(SlotPicture& picture, const ColourCells& cells, const NearSlots& near);

}  // namespace kanvik::photo
