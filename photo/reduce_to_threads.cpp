// Reduction of a sized picture to a few thread colours chosen for it: the picture's colours are
// gathered into cells, the threads are chosen on the cells by weighted k-median in CIEDE2000, and
// every distinct colour then takes its nearest chosen thread. See docs/photo-reduction.md.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "photo/area_cleanup.h"
#include "photo/colour_cells.h"
#include "photo/photo_reduction.h"
#include "photo/thread_choice.h"
#include "raster/error.h"
#include "threads/colour_science.h"
#include "threads/thread_match.h"
#include "threads/thread_table.h"

namespace kanvik {
namespace {

using photo::ColourCells;
using photo::ColourCount;
using photo::DistanceTable;
using photo::SlotPicture;

// Enough cells that their means stand for the colours closely (finer ones change the result by
// under 0.1 %), few enough that the table of cells against threads stays small: when cells times
// candidates would pass kMaxTable, the cells are made coarser, as long as kMinCells remain.
constexpr int kMaxCells = 1000;
constexpr std::size_t kMaxTable = 131072;
constexpr std::size_t kMinCells = 400;

void CheckSettings(const ReductionSettings& settings) {
  if (settings.colours < 1 || settings.colours > kMaxThreadColours)
    throw Error("The number of thread colours must be from 1 to 32");
  if (settings.minArea < 1 || settings.minArea > kMaxMinArea)
    throw Error("The smallest area must be from 1 to 100 stitches");
}

// The thread table's colours and their CIELAB values, the latter worked out once for the program.
struct ThreadColours {
  std::span<const Thread> thread = DmcThreads();
  std::span<const Lab> lab = DmcThreadLabs();
};

// One cell per distinct colour, for pictures with no more colours than threads to choose.
ColourCells ExactCells(const std::vector<ColourCount>& colours, const std::vector<Lab>& labs) {
  ColourCells cells;
  cells.centre = labs;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    cells.weight.push_back(colours[i].count);
    cells.cellOf.push_back(static_cast<std::int32_t>(i));
  }
  return cells;
}

// The nearest of the given colours to a colour, ties to the first listed.
std::size_t NearestOf(const Lab& colour, std::span<const Lab> choices) {
  std::size_t best = 0;
  double bestDistance = Ciede2000(colour, choices[0]);
  for (std::size_t k = 1; k < choices.size(); ++k) {
    const double d = Ciede2000(colour, choices[k]);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

// A rough stand-in for CIEDE2000, cheap enough to compare every cell with every thread: CIELAB with
// the chroma compressed as CIEDE2000 compresses it. It only picks the threads worth the exact formula.
struct RoughPoint {
  float L, a, b;

  explicit RoughPoint(const Lab& lab)
      : L(static_cast<float>(lab.L)),
        a(static_cast<float>(lab.a / (1 + 0.03 * lab.chroma))),
        b(static_cast<float>(lab.b / (1 + 0.03 * lab.chroma))) {}
};

struct RoughPoints {
  std::vector<float> L, a, b;

  explicit RoughPoints(std::span<const Lab> labs) {
    for (const Lab& lab : labs) {
      const RoughPoint point(lab);
      L.push_back(point.L);
      a.push_back(point.a);
      b.push_back(point.b);
    }
  }
};

// The threads a choice for this picture may use: the nearest by CIEDE2000 to every cell and to the
// mean of every larger box, found among the nearest by the rough distance. Choosing one or two, the
// medians of the whole picture may lie far from all of those, so then every thread is a candidate.
std::vector<std::size_t> CandidateThreads(const ColourCells& cells, const ThreadColours& threads, std::size_t choose) {
  constexpr std::size_t kRoughNearest = 12;
  const RoughPoints rough(threads.lab);
  const std::size_t count = threads.lab.size();
  std::vector<bool> wanted(count, choose <= 2);
  std::vector<float> distance(count);
  // The roughly nearest so far, kept sorted by (distance, thread); a new one goes in by insertion.
  std::vector<std::pair<float, std::size_t>> nearest;
  const auto markNearest = [&](const Lab& colour) {
    const RoughPoint point(colour);
    for (std::size_t t = 0; t < count; ++t) {
      const float dl = rough.L[t] - point.L;
      const float da = rough.a[t] - point.a;
      const float db = rough.b[t] - point.b;
      distance[t] = dl * dl + da * da + db * db;
    }
    nearest.clear();
    for (std::size_t t = 0; t < count; ++t) {
      const std::pair<float, std::size_t> entry{distance[t], t};
      if (nearest.size() == kRoughNearest && !(entry < nearest.back())) continue;
      if (nearest.size() == kRoughNearest) nearest.pop_back();
      nearest.insert(std::upper_bound(nearest.begin(), nearest.end(), entry), entry);
    }
    double best = 0;
    std::size_t closest = count;
    for (const auto& entry : nearest) {
      const std::size_t t = entry.second;
      const double d = Ciede2000(colour, threads.lab[t]);
      if (closest == count || d < best || (d == best && t < closest)) {
        best = d;
        closest = t;
      }
    }
    wanted[closest] = true;
  };
  for (const Lab& centre : cells.centre) markNearest(centre);
  for (const Lab& centre : cells.coarseCentres) markNearest(centre);
  std::vector<std::size_t> candidates;
  for (std::size_t t = 0; t < count; ++t)
    if (wanted[t]) candidates.push_back(t);
  return candidates;
}

DistanceTable CellsToThreads(const ColourCells& cells, const ThreadColours& threads,
                             const std::vector<std::size_t>& candidates) {
  DistanceTable table(candidates.size(), cells.centre.size());
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    float* row = table.Row(k);
    const Lab& thread = threads.lab[candidates[k]];
    for (std::size_t c = 0; c < cells.centre.size(); ++c)
      row[c] = static_cast<float>(Ciede2000(cells.centre[c], thread));
  }
  return table;
}

// For every cell, the chosen slots in order of distance from its centre, and how many of them its
// colours need to be compared with: those within the cell's spread, twice over and with a margin, of
// the nearest. CIEDE2000 is not a metric, but close enough to one at these distances.
class NearSlots {
 public:
  NearSlots(const std::vector<Lab>& colourLab, const ColourCells& cells, const DistanceTable& table,
            const std::vector<std::size_t>& slotRow)
      : slots_(slotRow.size()), order_(cells.centre.size() * slots_), reach_(cells.centre.size()) {
    std::vector<double> spread(cells.centre.size(), 0.0);
    for (std::size_t i = 0; i < colourLab.size(); ++i) {
      const auto c = static_cast<std::size_t>(cells.cellOf[i]);
      spread[c] = std::max(spread[c], Ciede2000(colourLab[i], cells.centre[c]));
    }
    std::vector<std::pair<float, std::size_t>> bySlot(slots_);
    for (std::size_t c = 0; c < cells.centre.size(); ++c) {
      for (std::size_t s = 0; s < slots_; ++s) bySlot[s] = {table.Row(slotRow[s])[c], s};
      std::sort(bySlot.begin(), bySlot.end());
      const double reach = bySlot.front().first + 2 * spread[c] + 1;
      std::size_t n = 0;
      for (std::size_t s = 0; s < slots_; ++s) {
        order_[c * slots_ + s] = static_cast<std::uint8_t>(bySlot[s].second);
        if (bySlot[s].first <= reach) n = s + 1;
      }
      reach_[c] = static_cast<std::uint8_t>(n);
    }
  }

  const std::uint8_t* Order(std::size_t cell) const { return order_.data() + cell * slots_; }
  std::size_t Reach(std::size_t cell) const { return reach_[cell]; }
  std::size_t Slots() const { return slots_; }

 private:
  std::size_t slots_;
  std::vector<std::uint8_t> order_;
  std::vector<std::uint8_t> reach_;
};

// The nearest of a cell's candidate slots to a colour, ties to the lower slot. The lightness bound
// passes over most of those that cannot win.
std::uint8_t NearestSlot(const Lab& colour, const std::uint8_t* order, std::size_t count,
                         const std::vector<Lab>& slotLab) {
  std::uint8_t best = order[0];
  double bestDistance = Ciede2000(colour, slotLab[best]);
  for (std::size_t k = 1; k < count; ++k) {
    if (Ciede2000LightnessBound(colour, slotLab[order[k]]) > bestDistance) continue;
    const double d = Ciede2000(colour, slotLab[order[k]]);
    if (d < bestDistance || (d == bestDistance && order[k] < best)) {
      bestDistance = d;
      best = order[k];
    }
  }
  return best;
}

std::vector<std::uint8_t> AssignColours(const std::vector<Lab>& colourLab, const ColourCells& cells,
                                        const NearSlots& near, const std::vector<Lab>& slotLab) {
  std::vector<std::uint8_t> slotOfColour(colourLab.size());
  for (std::size_t i = 0; i < colourLab.size(); ++i) {
    const auto c = static_cast<std::size_t>(cells.cellOf[i]);
    slotOfColour[i] = NearestSlot(colourLab[i], near.Order(c), near.Reach(c), slotLab);
  }
  return slotOfColour;
}

// Error diffusion in CIELAB (Floyd and Steinberg's weights, serpentine), held back in three ways so
// that it adds texture only where the picture has some: stitches whose source is flat around them
// keep their nearest thread and pass nothing on, errors under kSmallError are dropped, and the rest
// are damped. Each stitch chooses among the slots nearest its own colour's cell.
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
    std::array<std::size_t, 4> around{};
    std::size_t n = 0;
    const std::size_t x = p % width;
    if (x > 0) around[n++] = p - 1;
    if (x + 1 < width) around[n++] = p + 1;
    if (p >= width) around[n++] = p - width;
    if (p + width < picture.slotOfPixel.size()) around[n++] = p + width;
    for (std::size_t k = 0; k < n; ++k) {
      const Lab& o = sourceOf(around[k]);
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
      const std::uint8_t slot = NearestSlot(
          target, near.Order(cell), std::max(near.Reach(cell), std::min(kChoices, near.Slots())), picture.slotLab);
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

// After the clean-up each slot keeps its stitches but takes the thread that suits them best: the one
// with the least CIEDE2000 summed over the cells of its stitches' source colours.
void RefitSlots(const SlotPicture& picture, const ColourCells& cells, const DistanceTable& table,
                std::vector<std::size_t>& slotRow) {
  const std::size_t cellCount = cells.centre.size();
  std::vector<double> weight(slotRow.size() * cellCount, 0.0);
  for (std::size_t p = 0; p < picture.slotOfPixel.size(); ++p)
    weight[picture.slotOfPixel[p] * cellCount +
           static_cast<std::size_t>(cells.cellOf[static_cast<std::size_t>(picture.colourOfPixel[p])])] += 1;
  for (std::size_t s = 0; s < slotRow.size(); ++s) {
    const double* w = weight.data() + s * cellCount;
    double bestCost = 0;
    std::size_t best = slotRow[s];
    bool found = false;
    for (std::size_t t = 0; t < table.Candidates(); ++t) {
      const float* row = table.Row(t);
      double cost = 0;
      for (std::size_t c = 0; c < cellCount; ++c) cost += w[c] * row[c];
      if (!found || cost < bestCost) {
        bestCost = cost;
        best = t;
        found = true;
      }
    }
    slotRow[s] = best;
  }
}

// Sets each slot's thread from its row of the table.
void TakeThreads(const std::vector<std::size_t>& slotRow, const std::vector<std::size_t>& candidates,
                 const ThreadColours& threads, std::vector<std::size_t>& slotThread, std::vector<Lab>& slotLab) {
  slotThread.clear();
  slotLab.clear();
  for (const std::size_t row : slotRow) {
    slotThread.push_back(candidates[row]);
    slotLab.push_back(threads.lab[candidates[row]]);
  }
}

}  // namespace

Reduction ReduceToThreads(const Picture& sized, const ReductionSettings& settings) {
  CheckSettings(settings);
  CheckPixels(sized);
  Reduction reduction;
  reduction.picture.width = sized.width;
  reduction.picture.height = sized.height;
  if (sized.Empty()) return reduction;

  const ThreadColours threads;
  photo::CountedColours counted = photo::CountColours(sized.pixels);
  const std::vector<ColourCount>& colours = counted.colours;
  SlotPicture picture;
  picture.width = sized.width;
  picture.height = sized.height;
  picture.colourOfPixel = std::move(counted.colourOfPixel);
  picture.sourceLab.reserve(colours.size());
  for (const ColourCount& colour : colours) picture.sourceLab.push_back(LabFromColour(colour.colour));

  // With no more colours than threads to choose, every colour takes its own nearest thread: nothing
  // can do better, and a picture of thread colours comes back as it was.
  const auto count = static_cast<std::size_t>(settings.colours);
  const bool few = colours.size() <= count;
  ColourCells cells =
      few ? ExactCells(colours, picture.sourceLab) : photo::GatherCells(colours, picture.sourceLab, kMaxCells);
  std::vector<std::size_t> candidates;
  std::vector<std::size_t> slotRow;
  if (few) {
    for (const Lab& lab : picture.sourceLab) candidates.push_back(NearestOf(lab, threads.lab));
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (std::size_t k = 0; k < candidates.size(); ++k) slotRow.push_back(k);
  } else {
    candidates = CandidateThreads(cells, threads, count);
    while (cells.centre.size() * candidates.size() > kMaxTable) {
      ColourCells coarser = photo::GatherCells(colours, picture.sourceLab, static_cast<int>(cells.centre.size()) - 1);
      if (coarser.centre.size() < kMinCells || coarser.centre.size() >= cells.centre.size()) break;
      cells = std::move(coarser);
      candidates = CandidateThreads(cells, threads, count);
    }
  }
  const DistanceTable table = CellsToThreads(cells, threads, candidates);
  if (!few) slotRow = photo::ChooseMedians(table, cells.weight, count);
  std::vector<std::size_t> slotThread;
  TakeThreads(slotRow, candidates, threads, slotThread, picture.slotLab);

  const NearSlots near(picture.sourceLab, cells, table, slotRow);
  const std::vector<std::uint8_t> slotOfColour = AssignColours(picture.sourceLab, cells, near, picture.slotLab);
  picture.slotOfPixel.reserve(sized.pixels.size());
  for (const std::int32_t c : picture.colourOfPixel)
    picture.slotOfPixel.push_back(slotOfColour[static_cast<std::size_t>(c)]);
  if (settings.dither) Dither(picture, cells, near);

  if (settings.minArea > 1) {
    // The clean-up leaves each slot with stitches of other colours, so each then takes the thread
    // that suits its stitches now, and edge stitches move to whichever side suits them better.
    reduction.cleanedStitches = photo::CleanUpSmallAreas(picture, settings.minArea);
    if (reduction.cleanedStitches > 0) {
      RefitSlots(picture, cells, table, slotRow);
      TakeThreads(slotRow, candidates, threads, slotThread, picture.slotLab);
      photo::MoveEdgeStitches(picture, settings.minArea);
    }
  }

  double error = 0;
  reduction.picture.pixels.reserve(sized.pixels.size());
  for (std::size_t p = 0; p < sized.pixels.size(); ++p) {
    const std::size_t slot = picture.slotOfPixel[p];
    reduction.picture.pixels.push_back(threads.thread[slotThread[slot]].colour);
    error +=
        Ciede2000(picture.sourceLab[static_cast<std::size_t>(picture.colourOfPixel[p])], picture.slotLab[slot]);
  }
  reduction.meanDeltaE = error / static_cast<double>(sized.pixels.size());
  reduction.confettiShare = photo::ConfettiShare(picture);
  return reduction;
}

}  // namespace kanvik
