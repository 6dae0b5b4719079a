#pragma once

#include <cstdint>
#include <vector>

#include "photo/delta_e.h"

namespace kanvik::photo {

/// A reduced picture as the clean-up and the dithering see it: for each stitch the colour it came
/// from and the chosen thread ("slot") it shows.
struct SlotPicture {
  int width = 0;
  int height = 0;
  std::vector<std::int32_t> colourOfPixel;  ///< index into sourceLab
  std::vector<std::uint8_t> slotOfPixel;    ///< index into slotLab
  std::vector<LabPoint> sourceLab;          ///< the picture's distinct colours
  std::vector<LabPoint> slotLab;            ///< the chosen threads
};

/// Gives every 4-connected area of fewer than minArea stitches the colour of one of its neighbouring
/// areas: the one whose thread is closest by CIEDE2000, summed over the area's own source colours.
/// Areas merged that way are looked at again, so none smaller than minArea is left unless it is the
/// whole picture. Returns how many stitches show another thread than before.
long CleanUpSmallAreas(SlotPicture& picture, int minArea);

/// Stitches without a 4-neighbour of their own slot, over all stitches (0 for an empty picture).
double ConfettiShare(const SlotPicture& picture);

}  // namespace kanvik::photo
