#include "photo/dither.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "photo/neighbours.h"

namespace kanvik::photo {

void Dither(SlotPicture& picture, const ColourCells& cells, const NearSlots& near) {
  constexpr double kFlat = 1.5;        // CIELAB distance to every 4-neighbour's source under which a stitch is flat
  constexpr double kSmallError = 2.0;  // CIELAB length of an error not worth passing on
  constexpr double kDamping = 0.75;
  constexpr std::size_t kChoices = 4;
  const auto width = static_cast<std::size_t>(picture.width);
  const auto height = static_cast<std::size_t>(picture.height);
  const auto sourceOf = [&](std::size_t p) -> const Lab& {
    return picture.sourceLab[static_cast<std::size_t>(picture.colourOfPixel[p])];
  };
  const auto isFlat = [&](std::size_t p) {
    const Lab& s = sourceOf(p);
    for (const std::size_t q : FourNeighbours(p, width, picture.slotOfPixel.size())) {
      const Lab& o = sourceOf(q);
      const double dl = o.L - s.L;
      const double da = o.a - s.a;
      const double db = o.b - s.b;
      if (dl * dl + da * da + db * db > kFlat * kFlat) return false;
    }
    return true;
  };
  // Errors of this row and the next, one stitch of margin on each side.
  std::vector<std::array<double, 3>> current(width + 2, {0, 0, 0});
  std::vector<std::array<double, 3>> next(width + 2, {0, 0, 0});
  for (std::size_t y = 0; y < height; ++y) {
    const bool forward = y % 2 == 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t x = forward ? i : width - 1 - i;
      const std::size_t p = y * width + x;
      if (isFlat(p)) continue;  // keeps its nearest thread
      const Lab& source = sourceOf(p);
      const std::array<double, 3>& incoming = current[x + 1];
      const Lab target =
          Lab{source.L + incoming[0], source.a + incoming[1], source.b + incoming[2]};
      const auto cell = static_cast<std::size_t>(cells.cellOf[static_cast<std::size_t>(picture.colourOfPixel[p])]);
      const std::uint8_t slot =
          FindNearestSlot(target, near.Order(cell), std::max(near.Reach(cell), std::min(kChoices, near.Slots())),
                          picture.slotLab)
              .slot;
      picture.slotOfPixel[p] = slot;
      const Lab& chosen = picture.slotLab[slot];
      std::array<double, 3> error{target.L - chosen.L, target.a - chosen.a, target.b - chosen.b};
      if (error[0] * error[0] + error[1] * error[1] + error[2] * error[2] < kSmallError * kSmallError) continue;
      for (double& e : error) e *= kDamping / 16;
      // Forward is +1 on even rows, -1 on odd ones; the arrays are offset by one stitch.
      const std::size_t ahead = forward ? x + 2 : x;
      const std::size_t behind = forward ? x : x + 2;
      for (std::size_t k = 0; k < 3; ++k) {
        current[ahead][k] += 7 * error[k];
        next[behind][k] += 3 * error[k];
        next[x + 1][k] += 5 * error[k];
        next[ahead][k] += error[k];
      }
    }
    std::swap(current, next);
    std::fill(next.begin(), next.end(), std::array<double, 3>{0, 0, 0});
  }
}

}  // namespace kanvik::photo
