/*
 * Ranks the slots for each cell once, by table distance, and records how many leading ones its
 * colours need, so that finding a colour's nearest slot walks only the front of that order.
 */
#include "photo/near_slots.h"

#include <algorithm>
#include <utility>

namespace kanvik::photo {

NearSlots::NearSlots(const std::vector<double>& fromCentre, const ColourCells& cells, const DistanceTable& table,
                     const std::vector<std::size_t>& slotRow, const Work& work)
    : slots_(slotRow.size()), order_(cells.centre.size() * slots_), reach_(cells.centre.size()) {
  std::vector<double> spread(cells.centre.size(), 0.0);
  for (std::size_t i = 0; i < fromCentre.size(); ++i) {
    const auto c = static_cast<std::size_t>(cells.cellOf[i]);
    spread[c] = std::max(spread[c], fromCentre[i]);
  }
  ForEachPart(work, cells.centre.size(), 256, [&](std::size_t begin, std::size_t end) {
    std::vector<std::pair<float, std::size_t>> bySlot(slots_);
    for (std::size_t c = begin; c < end; ++c) {
      for (std::size_t s = 0; s < slots_; ++s) bySlot[s] = {table.Row(slotRow[s])[c], s};
      std::sort(bySlot.begin(), bySlot.end());
      // A colour may lie nearer to one slot and farther from another by up to the spread each,
      // hence twice. Nearest 3 and spread 2 give 8, so slots at 3, 7.5 and 9 leave n = 2.
      const double reach = bySlot.front().first + 2 * spread[c] + 1;
      std::size_t n = 0;
      for (std::size_t s = 0; s < slots_; ++s) {
        order_[c * slots_ + s] = static_cast<std::uint8_t>(bySlot[s].second);
        if (bySlot[s].first <= reach) n = s + 1;
      }
      // The nearest slot is itself within reach, so n is at least 1; it must stay below 256 to
      // fit.
      reach_[c] = static_cast<std::uint8_t>(n);
    }
  });
}

// The lightness bound passes over most of the slots that cannot win.
NearestSlot FindNearestSlot(const Lab& colour, const std::uint8_t* order, std::size_t count,
                            const std::vector<Lab>& slotLab) {
  NearestSlot best{order[0], Ciede2000(colour, slotLab[order[0]])};
  for (std::size_t k = 1; k < count; ++k) {
    // Strictly greater, as an equal bound may still tie and win by the lower slot.
    if (Ciede2000LightnessBound(colour, slotLab[order[k]]) > best.distance) continue;
    const double d = Ciede2000(colour, slotLab[order[k]]);
    if (d < best.distance || (d == best.distance && order[k] < best.slot)) best = {order[k], d};
  }
  return best;
}

}  // namespace kanvik::photo
