#include "photo/area_cleanup.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kanvik::photo {
namespace {

// Walks the picture's 4-connected areas. The flood stops as soon as the area is known to be large
// enough: minArea stitches found, or a stitch already known to belong to a large area.
class AreaWalker {
 public:
  AreaWalker(SlotPicture& picture, int minArea)
      : picture_(picture),
        minArea_(static_cast<std::size_t>(minArea)),
        settled_(picture.slotOfPixel.size(), false),
        mark_(picture.slotOfPixel.size(), 0) {}

  long Run() {
    const std::vector<std::uint8_t> before = picture_.slotOfPixel;
    for (std::size_t p = 0; p < settled_.size(); ++p) {
      while (!settled_[p]) {
        if (FloodIsLarge(p) || !MergeIntoNeighbour()) {
          for (const std::size_t q : area_) settled_[q] = true;
        }
      }
    }
    long changed = 0;
    for (std::size_t p = 0; p < before.size(); ++p) changed += before[p] != picture_.slotOfPixel[p] ? 1 : 0;
    return changed;
  }

 private:
  template <typename Visit>
  void ForNeighbours(std::size_t p, Visit visit) const {
    const auto width = static_cast<std::size_t>(picture_.width);
    const std::size_t x = p % width;
    if (x > 0) visit(p - 1);
    if (x + 1 < width) visit(p + 1);
    if (p >= width) visit(p - width);
    if (p + width < settled_.size()) visit(p + width);
  }

  // Collects the area of p into area_; true when it has minArea stitches or touches a settled stitch
  // of its own slot.
  bool FloodIsLarge(std::size_t start) {
    ++generation_;
    area_.clear();
    area_.push_back(start);
    mark_[start] = generation_;
    const std::uint8_t slot = picture_.slotOfPixel[start];
    bool large = false;
    for (std::size_t i = 0; i < area_.size() && !large; ++i) {
      ForNeighbours(area_[i], [&](std::size_t q) {
        if (large || picture_.slotOfPixel[q] != slot || mark_[q] == generation_) return;
        if (settled_[q]) {
          large = true;
          return;
        }
        mark_[q] = generation_;
        area_.push_back(q);
        if (area_.size() >= minArea_) large = true;
      });
    }
    return large;
  }

  // Gives the small area in area_ the neighbouring slot that fits its source colours best (ties to the
  // lower slot); false when it has no neighbour of another slot.
  bool MergeIntoNeighbour() {
    const std::uint8_t slot = picture_.slotOfPixel[area_.front()];
    std::array<bool, 256> neighbour{};
    bool any = false;
    for (const std::size_t p : area_)
      ForNeighbours(p, [&](std::size_t q) {
        const std::uint8_t other = picture_.slotOfPixel[q];
        if (other != slot) neighbour[other] = any = true;
      });
    if (!any) return false;
    double bestCost = 0;
    int best = -1;
    for (std::size_t s = 0; s < neighbour.size(); ++s) {
      if (!neighbour[s]) continue;
      double cost = 0;
      for (const std::size_t p : area_)
        cost += DeltaE00(picture_.sourceLab[static_cast<std::size_t>(picture_.colourOfPixel[p])], picture_.slotLab[s]);
      if (best < 0 || cost < bestCost) {
        bestCost = cost;
        best = static_cast<int>(s);
      }
    }
    for (const std::size_t p : area_) picture_.slotOfPixel[p] = static_cast<std::uint8_t>(best);
    return true;
  }

  SlotPicture& picture_;
  std::size_t minArea_;
  std::vector<bool> settled_;
  std::vector<std::uint32_t> mark_;
  std::uint32_t generation_ = 0;
  std::vector<std::size_t> area_;
};

}  // namespace

long CleanUpSmallAreas(SlotPicture& picture, int minArea) {
  if (minArea <= 1 || picture.slotOfPixel.empty()) return 0;
  return AreaWalker(picture, minArea).Run();
}

double ConfettiShare(const SlotPicture& picture) {
  const std::size_t count = picture.slotOfPixel.size();
  if (count == 0) return 0;
  const auto width = static_cast<std::size_t>(picture.width);
  const std::vector<std::uint8_t>& slots = picture.slotOfPixel;
  std::size_t lone = 0;
  for (std::size_t p = 0; p < count; ++p) {
    const std::size_t x = p % width;
    const bool paired = (x > 0 && slots[p - 1] == slots[p]) || (x + 1 < width && slots[p + 1] == slots[p]) ||
                        (p >= width && slots[p - width] == slots[p]) ||
                        (p + width < count && slots[p + width] == slots[p]);
    if (!paired) ++lone;
  }
  return static_cast<double>(lone) / static_cast<double>(count);
}

}  // namespace kanvik::photo
