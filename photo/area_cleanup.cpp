#include "photo/area_cleanup.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "photo/neighbours.h"

namespace kanvik::photo {
namespace {

FourNeighbours Around(const SlotPicture& picture, std::size_t p) {
  return {p, static_cast<std::size_t>(picture.width), picture.slotOfPixel.size()};
}

// CIEDE2000 between stitch p's source colour and a slot's thread.
double Cost(const SlotPicture& picture, std::size_t p, std::size_t slot) {
  return Ciede2000(picture.sourceLab[static_cast<std::size_t>(picture.colourOfPixel[p])], picture.slotLab[slot]);
}

// The picture's 4-connected areas, numbered, with their sizes; kept up to date as stitches move.
class AreaMap {
 public:
  explicit AreaMap(const SlotPicture& picture) : picture_(picture), area_(picture.slotOfPixel.size(), kNone) {
    for (std::size_t p = 0; p < area_.size(); ++p) {
      if (area_[p] != kNone) continue;
      size_.push_back(0);
      const auto area = static_cast<std::int32_t>(size_.size() - 1);
      const std::uint8_t slot = picture.slotOfPixel[p];
      size_.back() = Relabel(
          p, [&](std::size_t q) { return area_[q] == kNone && picture_.slotOfPixel[q] == slot; }, area);
    }
  }

  std::int32_t AreaOf(std::size_t p) const { return area_[p]; }
  std::size_t SizeOf(std::int32_t area) const { return size_[static_cast<std::size_t>(area)]; }

  // Records that stitch p, whose slot the caller has just changed, left area `from` and joined the
  // areas of its new slot around it (kNone where a neighbour is not one), which become one.
  void Move(std::size_t p, std::int32_t from, const FourNeighbours& around) {
    --size_[static_cast<std::size_t>(from)];
    const std::uint8_t slot = picture_.slotOfPixel[p];
    std::int32_t target = kNone;
    for (const std::size_t q : around) {
      const std::int32_t area = area_[q];
      if (picture_.slotOfPixel[q] == slot && (target == kNone || SizeOf(area) > SizeOf(target))) target = area;
    }
    area_[p] = target;
    ++size_[static_cast<std::size_t>(target)];
    for (const std::size_t q : around) {
      const std::int32_t area = area_[q];
      if (picture_.slotOfPixel[q] != slot || area == target) continue;
      size_[static_cast<std::size_t>(target)] += size_[static_cast<std::size_t>(area)];
      size_[static_cast<std::size_t>(area)] = 0;
      Relabel(
          q, [&](std::size_t r) { return area_[r] == area; }, target);
    }
  }

 private:
  static constexpr std::int32_t kNone = -1;

  // Gives `area` to start and every stitch 4-connected to it through stitches that `belongs` accepts;
  // returns how many.
  template <typename Belongs>
  std::size_t Relabel(std::size_t start, Belongs belongs, std::int32_t area) {
    const auto width = static_cast<std::size_t>(picture_.width);
    stack_.assign(1, start);
    area_[start] = area;
    std::size_t count = 0;
    while (!stack_.empty()) {
      const std::size_t p = stack_.back();
      stack_.pop_back();
      ++count;
      for (const std::size_t q : FourNeighbours(p, width, area_.size())) {
        if (!belongs(q)) continue;
        area_[q] = area;
        stack_.push_back(q);
      }
    }
    return count;
  }

  const SlotPicture& picture_;
  std::vector<std::int32_t> area_;
  std::vector<std::size_t> size_;
  std::vector<std::size_t> stack_;
};

// Whether stitch p can leave its area without splitting it: the area's stitches among p's four
// neighbours must join up through the ring of eight around p.
bool LeavesAreaWhole(const SlotPicture& picture, std::size_t p) {
  const int width = picture.width;
  const int x = static_cast<int>(p % static_cast<std::size_t>(width));
  const int y = static_cast<int>(p / static_cast<std::size_t>(width));
  const std::uint8_t slot = picture.slotOfPixel[p];
  // The ring in order: N, NE, E, SE, S, SW, W, NW; the even places are the 4-neighbours.
  constexpr int kDx[] = {0, 1, 1, 1, 0, -1, -1, -1};
  constexpr int kDy[] = {-1, -1, 0, 1, 1, 1, 0, -1};
  bool in[8];
  for (int k = 0; k < 8; ++k) {
    const int nx = x + kDx[k];
    const int ny = y + kDy[k];
    in[k] = nx >= 0 && ny >= 0 && nx < width && ny < picture.height &&
            picture.slotOfPixel[static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(nx)] == slot;
  }
  // Count the runs of ring places in the area that hold a 4-neighbour.
  int runs = 0;
  for (int k = 0; k < 8; ++k) {
    if (!in[k] || in[(k + 7) % 8]) continue;  // not the start of a run
    bool neighbour = false;
    for (int j = k; in[j % 8] && j < k + 8; ++j) neighbour = neighbour || j % 2 == 0;
    if (neighbour) ++runs;
  }
  return runs <= 1;  // no run start at all: the whole ring is in the area
}

// Mends the areas under minArea stitches one by one, each the cheaper of two ways, the cost being
// the CIEDE2000 added over the stitches that change:
// - merge: the area takes the neighbouring slot closest to its own stitches' source colours;
// - grow: the area keeps its slot and takes, one at a time, the cheapest neighbouring stitches that
//   a large area can spare (it stays connected and at least minArea), until it is large enough.
// A lone highlight in a flat area merges; a small detail on the edge between two near colours grows.
class SmallAreaMender {
  // A stitch a growth would take, with the slot and area it had.
  struct Taken {
    std::size_t stitch;
    std::uint8_t slot;
    std::int32_t area;
  };

 public:
  SmallAreaMender(SlotPicture& picture, int minArea)
      : picture_(picture),
        floor_(static_cast<std::size_t>(minArea)),
        areas_(picture),
        inSet_(picture.slotOfPixel.size(), false) {}

  // Every action leaves one small area fewer (a merge joins it to another area, a growth makes it
  // large without making a donor small), so the loop ends.
  void Run(const Work& work) {
    constexpr std::size_t kStopCheck = 4096;  // stitches between looks at the stop token
    for (bool acted = true; acted;) {
      acted = false;
      for (std::size_t p = 0; p < picture_.slotOfPixel.size(); ++p) {
        if (p % kStopCheck == 0) work.CheckStop();
        if (areas_.SizeOf(areas_.AreaOf(p)) < floor_ && Mend(p)) acted = true;
      }
    }
  }

 private:
  bool Mend(std::size_t p) {
    const std::uint8_t slot = picture_.slotOfPixel[p];
    CollectArea(p);
    const std::size_t own = members_.size();
    double mergeCost = 0;
    const int mergeSlot = BestMerge(slot, mergeCost);
    double growCost = 0;
    const bool canGrow = Grow(slot, growCost);
    PutBackTaken();
    for (const std::size_t m : members_) inSet_[m] = false;
    if (canGrow && (mergeSlot < 0 || growCost < mergeCost)) {
      for (std::size_t i = own; i < members_.size(); ++i) MoveTo(members_[i], slot);
      return true;
    }
    if (mergeSlot < 0) return false;  // the area is the whole picture
    members_.resize(own);
    MergeInto(static_cast<std::uint8_t>(mergeSlot));
    return true;
  }

  void CollectArea(std::size_t p) {
    const std::uint8_t slot = picture_.slotOfPixel[p];
    members_.assign(1, p);
    inSet_[p] = true;
    for (std::size_t i = 0; i < members_.size(); ++i) {
      for (const std::size_t q : Around(picture_, members_[i])) {
        if (inSet_[q] || picture_.slotOfPixel[q] != slot) continue;
        inSet_[q] = true;
        members_.push_back(q);
      }
    }
  }

  // The neighbouring slot that adds the least error over the area's stitches (ties to the lower
  // slot), or -1 when the area has no neighbour of another slot.
  int BestMerge(std::uint8_t slot, double& bestCost) {
    std::array<bool, 256> neighbour{};
    for (const std::size_t m : members_) {
      for (const std::size_t q : Around(picture_, m))
        if (picture_.slotOfPixel[q] != slot) neighbour[picture_.slotOfPixel[q]] = true;
    }
    int best = -1;
    for (std::size_t t = 0; t < neighbour.size(); ++t) {
      if (!neighbour[t]) continue;
      double cost = 0;
      for (const std::size_t m : members_) cost += Cost(picture_, m, t) - Cost(picture_, m, slot);
      if (best < 0 || cost < bestCost) {
        bestCost = cost;
        best = static_cast<int>(t);
      }
    }
    return best;
  }

  // Adds to members_ the stitches a growth would take and their cost; false when it cannot reach
  // minArea. Touching another area of the slot makes it large at once. The stitches taken show the
  // slot while it looks further, so that the donors' checks see them gone; Mend puts them back.
  bool Grow(std::uint8_t slot, double& cost) {
    std::size_t size = members_.size();
    taken_.clear();
    // Growing by many stitches is seldom cheaper than merging, and each one costs a look round the
    // whole area: beyond a few, the area merges.
    constexpr std::size_t kMostTaken = 8;
    if (floor_ - size > kMostTaken) return false;
    while (size < floor_) {
      double best = 0;
      std::size_t bestStitch = 0;
      bool found = false;
      for (const std::size_t m : members_) {
        for (const std::size_t q : Around(picture_, m)) {
          if (inSet_[q] || picture_.slotOfPixel[q] == slot) continue;
          if (!CanSpare(q)) continue;
          const double added = Cost(picture_, q, slot) - Cost(picture_, q, picture_.slotOfPixel[q]);
          if (!found || added < best || (added == best && q < bestStitch)) {
            best = added;
            bestStitch = q;
            found = true;
          }
        }
      }
      if (!found) return false;
      cost += best;
      inSet_[bestStitch] = true;
      members_.push_back(bestStitch);
      taken_.push_back({bestStitch, picture_.slotOfPixel[bestStitch], areas_.AreaOf(bestStitch)});
      picture_.slotOfPixel[bestStitch] = slot;
      ++size;
      for (const std::size_t q : Around(picture_, bestStitch))
        if (!inSet_[q] && picture_.slotOfPixel[q] == slot) size += floor_;
    }
    return true;
  }

  // Whether stitch q's area can give it up: it stays at least minArea, counting what this growth has
  // taken from it already, and connected.
  bool CanSpare(std::size_t q) const {
    const std::int32_t area = areas_.AreaOf(q);
    std::size_t given = 0;
    for (const Taken& t : taken_) given += t.area == area ? 1 : 0;
    return areas_.SizeOf(area) > floor_ + given && LeavesAreaWhole(picture_, q);
  }

  void PutBackTaken() {
    for (const Taken& t : taken_) picture_.slotOfPixel[t.stitch] = t.slot;
  }

  // Moves the area's stitches to the slot, those next to it first, so that each joins an area of it.
  void MergeInto(std::uint8_t slot) {
    std::size_t left = members_.size();
    while (left > 0) {
      for (std::size_t& m : members_) {
        if (m == kMoved) continue;
        bool touches = false;
        for (const std::size_t q : Around(picture_, m)) touches = touches || picture_.slotOfPixel[q] == slot;
        if (!touches) continue;
        MoveTo(m, slot);
        m = kMoved;
        --left;
      }
    }
  }

  void MoveTo(std::size_t p, std::uint8_t slot) {
    const std::int32_t from = areas_.AreaOf(p);
    picture_.slotOfPixel[p] = slot;
    areas_.Move(p, from, Around(picture_, p));
  }

  static constexpr std::size_t kMoved = static_cast<std::size_t>(-1);

  SlotPicture& picture_;
  std::size_t floor_;
  AreaMap areas_;
  std::vector<bool> inSet_;
  std::vector<std::size_t> members_;
  std::vector<Taken> taken_;
};

}  // namespace

long CleanUpSmallAreas(SlotPicture& picture, int minArea, const Work& work) {
  if (minArea <= 1 || picture.slotOfPixel.empty()) return 0;
  const std::vector<std::uint8_t> before = picture.slotOfPixel;
  SmallAreaMender(picture, minArea).Run(work);
  long changed = 0;
  for (std::size_t p = 0; p < before.size(); ++p) changed += before[p] != picture.slotOfPixel[p] ? 1 : 0;
  return changed;
}

long MoveEdgeStitches(SlotPicture& picture, int minArea, const Work& work) {
  if (picture.slotOfPixel.empty()) return 0;
  AreaMap areas(picture);
  const auto floor = static_cast<std::size_t>(std::max(minArea, 1));
  long moves = 0;
  constexpr int kPasses = 4;
  for (int pass = 0; pass < kPasses; ++pass) {
    work.CheckStop();
    long movesThisPass = 0;
    for (std::size_t p = 0; p < picture.slotOfPixel.size(); ++p) {
      const std::uint8_t slot = picture.slotOfPixel[p];
      const std::int32_t area = areas.AreaOf(p);
      if (areas.SizeOf(area) <= floor) continue;
      const FourNeighbours around = Around(picture, p);
      double bestCost = 0;
      int best = -1;
      for (const std::size_t q : around) {
        const std::uint8_t other = picture.slotOfPixel[q];
        if (other == slot || other == best) continue;
        const double cost = Cost(picture, p, other);
        if (best < 0 || cost < bestCost || (cost == bestCost && other < best)) {
          bestCost = cost;
          best = other;
        }
      }
      if (best < 0 || bestCost >= Cost(picture, p, slot) - 1e-9 || !LeavesAreaWhole(picture, p)) continue;
      picture.slotOfPixel[p] = static_cast<std::uint8_t>(best);
      areas.Move(p, area, around);
      ++movesThisPass;
    }
    moves += movesThisPass;
    if (movesThisPass == 0) break;
  }
  return moves;
}

double ConfettiShare(const SlotPicture& picture) {
  const std::vector<std::uint8_t>& slots = picture.slotOfPixel;
  if (slots.empty()) return 0;
  std::size_t lone = 0;
  for (std::size_t p = 0; p < slots.size(); ++p) {
    const FourNeighbours around = Around(picture, p);
    lone += std::none_of(around.begin(), around.end(), [&](std::size_t q) { return slots[q] == slots[p]; }) ? 1 : 0;
  }
  return static_cast<double>(lone) / static_cast<double>(slots.size());
}

}  // namespace kanvik::photo
