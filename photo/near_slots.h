#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "photo/colour_cells.h"
#include "photo/parallel.h"
#include "photo/thread_choice.h"
#include "threads/colour_science.h"

namespace kanvik::photo {

/// For every cell, the chosen slots in order of distance from its centre, and how many of them its
/// colours need to be compared with: those within the cell's spread, twice over and with a margin, of
/// the nearest. CIEDE2000 is not a metric, but close enough to one at these distances. A table whose
/// distances add a cell's mean square spread (the root of d² + s²) gives the same order and brings
/// the others no further from the nearest than d does, so the reach only widens.
class NearSlots {
 public:
  /// slotRow holds each slot's row of the table; fromCentre each of the picture's distinct colours'
  /// CIEDE2000 from its cell's centre.
  NearSlots(const std::vector<double>& fromCentre, const ColourCells& cells, const DistanceTable& table,
            const std::vector<std::size_t>& slotRow, const Work& work);

  const std::uint8_t* Order(std::size_t cell) const { return order_.data() + cell * slots_; }
  std::size_t Reach(std::size_t cell) const { return reach_[cell]; }
  std::size_t Slots() const { return slots_; }

 private:
  std::size_t slots_;
  std::vector<std::uint8_t> order_;
  std::vector<std::uint8_t> reach_;
};

/// A slot and its CIEDE2000 to the colour it was found for.
struct NearestSlot {
  std::uint8_t slot = 0;
  double distance = 0;
};

/// The nearest to a colour of the first `count` slots of a cell's order, ties to the lower slot.
NearestSlot FindNearestSlot(const Lab& colour, const std::uint8_t* order, std::size_t count,
                            const std::vector<Lab>& slotLab);

}  // namespace kanvik::photo
