// Reduction of a sized picture to a few thread colours chosen for it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "photo/area_cleanup.h"
#include "photo/colour_cells.h"
#include "photo/delta_e.h"
#include "photo/photo_reduction.h"
#include "photo/thread_choice.h"
#include "raster/error.h"
#include "photo/srgb.h"
#include "threads/thread_table.h"

namespace kanvik {
namespace {

using photo::ColourCells;
using photo::ColourCount;
using photo::DistanceTable;
using photo::LabPoint;
using photo::SlotPicture;

// Enough cells that their means stand for the colours closely, few enough that the table of cells
// against threads stays small.
constexpr int kMaxCells = 1500;
constexpr int kMaxMinArea = 100;

void CheckSettings(const ReductionSettings& settings) {
  if (settings.colours < 1 || settings.colours > kMaxThreadColours)
    throw Error("The number of thread colours must be from 1 to 32");
  if (settings.minArea < 1 || settings.minArea > kMaxMinArea)
    throw Error("The smallest area must be from 1 to 100 stitches");
}

struct ThreadColours {
  std::vector<Colour> colour;
  std::vector<LabPoint> lab;
};

ThreadColours LoadThreads() {
  ThreadColours threads;
  for (const Thread& thread : DmcThreads()) {
    threads.colour.push_back(thread.colour);
    threads.lab.push_back(photo::LabOfColour(thread.colour));
  }
  return threads;
}

// Each pixel's distinct colour, numbered in increasing order of the colour value.
std::vector<std::int32_t> ColourOfPixels(const std::vector<Colour>& pixels, const std::vector<ColourCount>& colours) {
  std::vector<std::int32_t> index;
  index.reserve(pixels.size());
  for (const Colour c : pixels) {
    const auto it = std::lower_bound(colours.begin(), colours.end(), c,
                                     [](const ColourCount& entry, Colour value) { return entry.colour < value; });
    index.push_back(static_cast<std::int32_t>(it - colours.begin()));
  }
  return index;
}

// One cell per distinct colour, for pictures with few colours.
ColourCells ExactCells(const std::vector<ColourCount>& colours, const std::vector<LabPoint>& labs) {
  ColourCells cells;
  cells.centre = labs;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    cells.weight.push_back(colours[i].count);
    cells.cellOf.push_back(static_cast<std::int32_t>(i));
  }
  return cells;
}

// A rough stand-in for CIEDE2000, cheap enough to compare every cell with every thread: CIELAB with
// the chroma compressed as CIEDE2000 compresses it. It only picks the threads worth the exact formula.
struct RoughPoints {
  std::vector<float> L, a, b;

  explicit RoughPoints(const std::vector<LabPoint>& labs) {
    for (const LabPoint& lab : labs) {
      const double squeeze = 1 / (1 + 0.03 * lab.chroma);
      L.push_back(static_cast<float>(lab.L));
      a.push_back(static_cast<float>(lab.a * squeeze));
      b.push_back(static_cast<float>(lab.b * squeeze));
    }
  }
};

// The threads a choice for this picture may use: for every cell the few nearest by CIEDE2000, found
// among the nearest by the rough distance. The medians of the picture's colour groups lie among them.
std::vector<std::size_t> CandidateThreads(const ColourCells& cells, const ThreadColours& threads) {
  constexpr std::size_t kRoughNearest = 24;
  constexpr std::size_t kExactNearest = 1;
  const RoughPoints rough(threads.lab);
  const RoughPoints cellRough(cells.centre);
  const std::size_t count = threads.lab.size();
  std::vector<bool> wanted(count, false);
  std::vector<float> distance(count);
  std::vector<std::size_t> order(count);
  std::vector<std::pair<double, std::size_t>> exact;
  for (std::size_t c = 0; c < cells.centre.size(); ++c) {
    const float l = cellRough.L[c];
    const float a = cellRough.a[c];
    const float b = cellRough.b[c];
    for (std::size_t t = 0; t < count; ++t) {
      const float dl = rough.L[t] - l;
      const float da = rough.a[t] - a;
      const float db = rough.b[t] - b;
      distance[t] = dl * dl + da * da + db * db;
    }
    for (std::size_t t = 0; t < count; ++t) order[t] = t;
    const std::size_t rougher = std::min(kRoughNearest, count);
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(rougher - 1), order.end(),
                     [&](std::size_t x, std::size_t y) { return distance[x] < distance[y] || (distance[x] == distance[y] && x < y); });
    exact.clear();
    for (std::size_t k = 0; k < rougher; ++k)
      exact.emplace_back(photo::DeltaE00(cells.centre[c], threads.lab[order[k]]), order[k]);
    const std::size_t keep = std::min(kExactNearest, exact.size());
    std::partial_sort(exact.begin(), exact.begin() + static_cast<std::ptrdiff_t>(keep), exact.end());
    for (std::size_t k = 0; k < keep; ++k) wanted[exact[k].second] = true;
  }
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
    const LabPoint& thread = threads.lab[candidates[k]];
    for (std::size_t c = 0; c < cells.centre.size(); ++c) row[c] = static_cast<float>(photo::DeltaE00(cells.centre[c], thread));
  }
  return table;
}

// Each distinct colour's nearest chosen thread by CIEDE2000. Only the threads that the colour's cell
// finds near enough are compared: those within the cell's spread, twice over and with a margin, of
// the nearest to the cell's centre.
std::vector<std::uint8_t> AssignColours(const std::vector<LabPoint>& colourLab, const ColourCells& cells,
                                        const DistanceTable& table, const std::vector<std::size_t>& slotRow,
                                        const std::vector<LabPoint>& slotLab) {
  const std::size_t cellCount = cells.centre.size();
  std::vector<double> spread(cellCount, 0.0);
  for (std::size_t i = 0; i < colourLab.size(); ++i) {
    const auto c = static_cast<std::size_t>(cells.cellOf[i]);
    spread[c] = std::max(spread[c], photo::DeltaE00(colourLab[i], cells.centre[c]));
  }
  // For every cell, its slots in order of distance from the centre, cut where they stop being candidates.
  std::vector<std::uint8_t> near(cellCount * slotRow.size());
  std::vector<std::uint8_t> nearCount(cellCount);
  std::vector<std::pair<float, std::size_t>> bySlot(slotRow.size());
  for (std::size_t c = 0; c < cellCount; ++c) {
    for (std::size_t s = 0; s < slotRow.size(); ++s) bySlot[s] = {table.Row(slotRow[s])[c], s};
    std::sort(bySlot.begin(), bySlot.end());
    const double reach = bySlot.front().first + 2 * spread[c] + 1;
    std::size_t n = 0;
    while (n < bySlot.size() && bySlot[n].first <= reach) {
      near[c * slotRow.size() + n] = static_cast<std::uint8_t>(bySlot[n].second);
      ++n;
    }
    nearCount[c] = static_cast<std::uint8_t>(n);
  }
  std::vector<std::uint8_t> slotOfColour(colourLab.size());
  for (std::size_t i = 0; i < colourLab.size(); ++i) {
    const auto c = static_cast<std::size_t>(cells.cellOf[i]);
    const std::uint8_t* list = near.data() + c * slotRow.size();
    std::uint8_t best = list[0];
    double bestDistance = photo::DeltaE00(colourLab[i], slotLab[best]);
    for (std::size_t k = 1; k < nearCount[c]; ++k) {
      const double d = photo::DeltaE00(colourLab[i], slotLab[list[k]]);
      if (d < bestDistance || (d == bestDistance && list[k] < best)) {
        bestDistance = d;
        best = list[k];
      }
    }
    slotOfColour[i] = best;
  }
  return slotOfColour;
}

// The nearest of the given threads to a colour, ties to the first listed.
std::size_t NearestOf(const LabPoint& colour, const std::vector<LabPoint>& choices) {
  std::size_t best = 0;
  double bestDistance = photo::DeltaE00(colour, choices[0]);
  for (std::size_t k = 1; k < choices.size(); ++k) {
    const double d = photo::DeltaE00(colour, choices[k]);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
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

}  // namespace

Reduction ReduceToThreads(const Picture& sized, const ReductionSettings& settings) {
  CheckSettings(settings);
  Reduction reduction;
  reduction.picture.width = sized.width;
  reduction.picture.height = sized.height;
  if (sized.Empty()) return reduction;

  const ThreadColours threads = LoadThreads();
  const std::vector<ColourCount> colours = photo::CountColours(sized.pixels);
  SlotPicture picture;
  picture.width = sized.width;
  picture.height = sized.height;
  picture.colourOfPixel = ColourOfPixels(sized.pixels, colours);
  picture.sourceLab.reserve(colours.size());
  for (const ColourCount& colour : colours) picture.sourceLab.push_back(photo::LabOfColour(colour.colour));

  const auto count = static_cast<std::size_t>(settings.colours);
  const bool few = colours.size() <= count;
  const ColourCells cells = few ? ExactCells(colours, picture.sourceLab)
                                : photo::GatherCells(colours, picture.sourceLab, kMaxCells);
  std::vector<std::size_t> candidates;
  if (few) {
    // Every colour its own nearest thread: nothing can do better.
    for (const LabPoint& lab : picture.sourceLab) candidates.push_back(NearestOf(lab, threads.lab));
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  } else {
    candidates = CandidateThreads(cells, threads);
  }
  const DistanceTable table = CellsToThreads(cells, threads, candidates);
  std::vector<std::size_t> slotRow;
  if (few) {
    for (std::size_t k = 0; k < candidates.size(); ++k) slotRow.push_back(k);
  } else {
    slotRow = photo::ChooseMedians(table, cells.weight, count);
  }
  std::vector<std::size_t> slotThread;
  for (const std::size_t row : slotRow) {
    slotThread.push_back(candidates[row]);
    picture.slotLab.push_back(threads.lab[candidates[row]]);
  }
  const std::vector<std::uint8_t> slotOfColour = AssignColours(picture.sourceLab, cells, table, slotRow, picture.slotLab);
  picture.slotOfPixel.reserve(sized.pixels.size());
  for (const std::int32_t c : picture.colourOfPixel) picture.slotOfPixel.push_back(slotOfColour[static_cast<std::size_t>(c)]);

  if (settings.minArea > 1) {
    reduction.cleanedStitches = photo::CleanUpSmallAreas(picture, settings.minArea);
    if (reduction.cleanedStitches > 0) {
      RefitSlots(picture, cells, table, slotRow);
      for (std::size_t s = 0; s < slotRow.size(); ++s) {
        slotThread[s] = candidates[slotRow[s]];
        picture.slotLab[s] = threads.lab[slotThread[s]];
      }
    }
  }

  double error = 0;
  reduction.picture.pixels.reserve(sized.pixels.size());
  for (std::size_t p = 0; p < sized.pixels.size(); ++p) {
    const std::size_t slot = picture.slotOfPixel[p];
    reduction.picture.pixels.push_back(threads.colour[slotThread[slot]]);
    error += photo::DeltaE00(picture.sourceLab[static_cast<std::size_t>(picture.colourOfPixel[p])], picture.slotLab[slot]);
  }
  reduction.meanDeltaE = error / static_cast<double>(sized.pixels.size());
  reduction.confettiShare = photo::ConfettiShare(picture);
  return reduction;
}

}  // namespace kanvik
