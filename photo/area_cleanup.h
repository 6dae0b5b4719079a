#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "photo/parallel.h"
#include "threads/colour_science.h"

namespace kanvik::photo {

/// A reduced picture as the clean-up and the dithering see it: for each stitch the colour it came
/// from and the chosen thread ("slot") it shows.
struct SlotPicture {
  int width = 0;
  int height = 0;
  std::span<const std::int32_t> colourOfPixel;  ///< index into sourceLab
  std::vector<std::uint8_t> slotOfPixel;        ///< index into slotLab
  std::span<const Lab> sourceLab;               ///< the picture's distinct colours
  std::vector<Lab> slotLab;                     ///< the chosen threads
};

/// Leaves no 4-connected area of fewer than minArea stitches (unless one is the whole picture): each
/// small area either takes the neighbouring slot closest by CIEDE2000 to its stitches' source
/// colours, or keeps its slot and takes neighbouring stitches from large areas until it is large
/// enough (when that needs at most 8), whichever adds less error. Returns how many stitches show another slot than before.
long CleanUpSmallAreas(SlotPicture& picture, int minArea, const Work& work);

/// Moves stitches on the edge of an area into a neighbouring area whose thread is closer to their
/// source colour, wherever that keeps every area connected and at least minArea stitches, until
/// no move helps (or a few passes are done). It mends what the clean-up and a re-fit of the threads
/// left worse than need be. Returns how many moves it made.
long MoveEdgeStitches(SlotPicture& picture, int minArea, const Work& work);

/// Stitches without a 4-neighbour of their own slot, over all stitches (0 for an empty picture).
double ConfettiShare(const SlotPicture& picture);

}  // namespace kanvik::photo
