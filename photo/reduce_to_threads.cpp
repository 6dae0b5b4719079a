// Reduction of a sized picture to a few thread colours chosen for it: the picture's colours are
// gathered into cells, the threads are chosen on the cells by weighted k-median in CIEDE2000, and
// every distinct colour then takes its nearest chosen thread. See docs/photo-reduction.md.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "photo/area_cleanup.h"
#include "photo/colour_cells.h"
#include "photo/dither.h"
#include "photo/near_slots.h"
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

// The picture's distinct colours, each pixel's colour and their CIELAB values.
SlotPicture CountPictureColours(const Picture& sized, std::vector<ColourCount>& colours) {
  photo::CountedColours counted = photo::CountColours(sized.pixels);
  colours = std::move(counted.colours);
  SlotPicture picture;
  picture.width = sized.width;
  picture.height = sized.height;
  picture.colourOfPixel = std::move(counted.colourOfPixel);
  picture.sourceLab.reserve(colours.size());
  for (const ColourCount& colour : colours) picture.sourceLab.push_back(LabFromColour(colour.colour));
  return picture;
}

// The cells of the picture's colours, the threads worth considering for them, and the table of
// distances between the two.
struct CandidateTable {
  ColourCells cells;
  std::vector<std::size_t> candidates;  ///< thread numbers, increasing
  DistanceTable table{0, 0};
  bool exact = false;  ///< one cell per colour, each with its own nearest thread: nothing to choose
};

CandidateTable BuildCandidateTable(const std::vector<ColourCount>& colours, const std::vector<Lab>& labs,
                                   const ThreadColours& threads, std::size_t count) {
  CandidateTable result;
  // With no more colours than threads to choose, every colour takes its own nearest thread: nothing
  // can do better, and a picture of thread colours comes back as it was.
  result.exact = colours.size() <= count;
  if (result.exact) {
    result.cells = ExactCells(colours, labs);
    for (const Lab& lab : labs) result.candidates.push_back(NearestOf(lab, threads.lab));
    std::sort(result.candidates.begin(), result.candidates.end());
    result.candidates.erase(std::unique(result.candidates.begin(), result.candidates.end()), result.candidates.end());
  } else {
    result.cells = photo::GatherCells(colours, labs, kMaxCells);
    result.candidates = CandidateThreads(result.cells, threads, count);
    while (result.cells.centre.size() * result.candidates.size() > kMaxTable) {
      ColourCells coarser = photo::GatherCells(colours, labs, static_cast<int>(result.cells.centre.size()) - 1);
      if (coarser.centre.size() < kMinCells || coarser.centre.size() >= result.cells.centre.size()) break;
      result.cells = std::move(coarser);
      result.candidates = CandidateThreads(result.cells, threads, count);
    }
  }
  result.table = CellsToThreads(result.cells, threads, result.candidates);
  return result;
}

// The rows of the table chosen as the reduction's threads ("slots").
std::vector<std::size_t> ChooseSlots(const CandidateTable& table, std::size_t count) {
  if (!table.exact) return photo::ChooseMedians(table.table, table.cells.weight, count);
  std::vector<std::size_t> rows(table.candidates.size());
  for (std::size_t k = 0; k < rows.size(); ++k) rows[k] = k;
  return rows;
}

// Every pixel to the slot nearest its colour, found once per distinct colour; distanceOfColour gets
// each colour's distance to its slot.
void AssignSlots(SlotPicture& picture, const ColourCells& cells, const photo::NearSlots& near,
                 std::vector<std::uint8_t>& slotOfColour, std::vector<double>& distanceOfColour) {
  slotOfColour.resize(picture.sourceLab.size());
  distanceOfColour.resize(picture.sourceLab.size());
  for (std::size_t i = 0; i < picture.sourceLab.size(); ++i) {
    const auto c = static_cast<std::size_t>(cells.cellOf[i]);
    const photo::NearestSlot nearest =
        photo::FindNearestSlot(picture.sourceLab[i], near.Order(c), near.Reach(c), picture.slotLab);
    slotOfColour[i] = nearest.slot;
    distanceOfColour[i] = nearest.distance;
  }
  picture.slotOfPixel.resize(picture.colourOfPixel.size());
  for (std::size_t p = 0; p < picture.colourOfPixel.size(); ++p)
    picture.slotOfPixel[p] = slotOfColour[static_cast<std::size_t>(picture.colourOfPixel[p])];
}

// The mean CIEDE2000 between the picture and its slots: the distances already known for the
// stitches that kept their colour's slot and its thread, worked out only for those the dithering,
// the clean-up or the re-fit changed.
double MeanError(const SlotPicture& picture, const std::vector<std::uint8_t>& slotOfColour,
                 const std::vector<double>& distanceOfColour, const std::vector<bool>& refitted) {
  double error = 0;
  for (std::size_t p = 0; p < picture.slotOfPixel.size(); ++p) {
    const auto colour = static_cast<std::size_t>(picture.colourOfPixel[p]);
    const std::uint8_t slot = picture.slotOfPixel[p];
    error += slot == slotOfColour[colour] && !refitted[slot] ? distanceOfColour[colour]
                                          : Ciede2000(picture.sourceLab[colour], picture.slotLab[slot]);
  }
  return error / static_cast<double>(picture.slotOfPixel.size());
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
  std::vector<ColourCount> colours;
  SlotPicture picture = CountPictureColours(sized, colours);
  const auto count = static_cast<std::size_t>(settings.colours);
  const CandidateTable table = BuildCandidateTable(colours, picture.sourceLab, threads, count);
  std::vector<std::size_t> slotRow = ChooseSlots(table, count);
  std::vector<std::size_t> slotThread;
  TakeThreads(slotRow, table.candidates, threads, slotThread, picture.slotLab);

  const photo::NearSlots near(picture.sourceLab, table.cells, table.table, slotRow);
  std::vector<std::uint8_t> slotOfColour;
  std::vector<double> distanceOfColour;
  AssignSlots(picture, table.cells, near, slotOfColour, distanceOfColour);
  if (settings.dither) photo::Dither(picture, table.cells, near);
  const std::vector<std::size_t> assignedThread = slotThread;

  if (settings.minArea > 1) {
    // The clean-up leaves each slot with stitches of other colours, so each then takes the thread
    // that suits its stitches now, and edge stitches move to whichever side suits them better.
    reduction.cleanedStitches = photo::CleanUpSmallAreas(picture, settings.minArea);
    if (reduction.cleanedStitches > 0) {
      RefitSlots(picture, table.cells, table.table, slotRow);
      TakeThreads(slotRow, table.candidates, threads, slotThread, picture.slotLab);
      photo::MoveEdgeStitches(picture, settings.minArea);
    }
  }

  reduction.picture.pixels.reserve(sized.pixels.size());
  for (const std::uint8_t slot : picture.slotOfPixel) reduction.picture.pixels.push_back(threads.thread[slotThread[slot]].colour);
  std::vector<bool> refitted(slotThread.size());
  for (std::size_t s = 0; s < slotThread.size(); ++s) refitted[s] = slotThread[s] != assignedThread[s];
  reduction.meanDeltaE = MeanError(picture, slotOfColour, distanceOfColour, refitted);
  reduction.confettiShare = photo::ConfettiShare(picture);
  return reduction;
}

}  // namespace kanvik
