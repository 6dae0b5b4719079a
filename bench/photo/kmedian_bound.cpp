#include "bench/photo/kmedian_bound.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>

#include "photo/photo_reduction.h"
#include "threads/colour_science.h"
#include "threads/thread_match.h"

namespace kanvik::bench {
namespace {

// The table of every thread against every distinct colour, one row per thread, with the colours'
// pixel counts: the exact objective, which the reduction approximates on cells.
struct ExactTable {
  std::size_t threads = 0;
  std::size_t colours = 0;
  std::vector<double> weight;
  std::vector<float> distance;

  const float* Row(std::size_t thread) const { return distance.data() + thread * colours; }
};

ExactTable MakeTable(const Picture& sized) {
  std::vector<Colour> pixels = sized.pixels;
  std::sort(pixels.begin(), pixels.end());
  std::vector<Lab> labs;
  ExactTable table;
  for (std::size_t p = 0; p < pixels.size(); ++p) {
    if (p > 0 && pixels[p] == pixels[p - 1]) {
      table.weight.back() += 1;
      continue;
    }
    labs.push_back(LabFromColour(pixels[p]));
    table.weight.push_back(1);
  }
  const std::span<const Lab> threads = DmcThreadLabs();
  table.threads = threads.size();
  table.colours = labs.size();
  // The comparison's pictures are 150 stitches wide; a photo of 500 x 500 would need a gigabyte.
  constexpr std::size_t kMostEntries = std::size_t{1} << 26;
  if (table.threads * table.colours > kMostEntries) throw std::runtime_error("too many colours for the bound");
  table.distance.resize(table.threads * table.colours);
  for (std::size_t t = 0; t < table.threads; ++t)
    for (std::size_t i = 0; i < table.colours; ++i)
      table.distance[t * table.colours + i] = static_cast<float>(Ciede2000(labs[i], threads[t]));
  return table;
}

// Every colour's nearest and second nearest chosen thread.
struct Nearest {
  std::vector<std::size_t> place;
  std::vector<double> first;
  std::vector<double> second;

  double Update(const ExactTable& table, const std::vector<std::size_t>& chosen) {
    constexpr double kFar = 1e30;
    place.assign(table.colours, 0);
    first.assign(table.colours, kFar);
    second.assign(table.colours, kFar);
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      const float* row = table.Row(chosen[k]);
      for (std::size_t i = 0; i < table.colours; ++i) {
        const double d = row[i];
        if (d < first[i]) {
          second[i] = first[i];
          first[i] = d;
          place[i] = k;
        } else if (d < second[i]) {
          second[i] = d;
        }
      }
    }
    double total = 0;
    for (std::size_t i = 0; i < table.colours; ++i) total += table.weight[i] * first[i];
    return total;
  }
};

// Swaps a chosen thread for another while one lowers the sum; returns the sum.
double SwapSearch(const ExactTable& table, std::vector<std::size_t>& chosen) {
  Nearest nearest;
  double total = nearest.Update(table, chosen);
  std::vector<bool> taken(table.threads, false);
  for (const std::size_t t : chosen) taken[t] = true;
  std::vector<double> byPlace;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t t = 0; t < table.threads; ++t) {
      if (taken[t]) continue;
      byPlace.assign(chosen.size(), 0.0);
      double shared = 0;
      const float* row = table.Row(t);
      for (std::size_t i = 0; i < table.colours; ++i) {
        const double saving = std::min(0.0, row[i] - nearest.first[i]);
        shared += table.weight[i] * saving;
        byPlace[nearest.place[i]] +=
            table.weight[i] * (std::min<double>(nearest.second[i], row[i]) - nearest.first[i] - saving);
      }
      const auto out = static_cast<std::size_t>(std::min_element(byPlace.begin(), byPlace.end()) - byPlace.begin());
      if (byPlace[out] + shared >= -1e-9 * total) continue;
      taken[chosen[out]] = false;
      taken[t] = true;
      chosen[out] = t;
      total = nearest.Update(table, chosen);
      swapped = true;
    }
  }
  return total;
}

// The Lagrangian relaxation of "every colour takes exactly one chosen thread", with the multiplier
// of colour i written as weight[i] * mu[i]: its value is a lower bound of the objective for any mu.
// Returns the value and fills `picks` with the threads it opens.
double Relaxation(const ExactTable& table, const std::vector<double>& mu, std::size_t count,
                  std::vector<std::size_t>& picks) {
  double value = 0;
  for (std::size_t i = 0; i < table.colours; ++i) value += table.weight[i] * mu[i];
  std::vector<std::pair<double, std::size_t>> reduced(table.threads);
  for (std::size_t t = 0; t < table.threads; ++t) {
    const float* row = table.Row(t);
    double sum = 0;
    for (std::size_t i = 0; i < table.colours; ++i) sum += table.weight[i] * std::min(0.0, row[i] - mu[i]);
    reduced[t] = {sum, t};
  }
  std::partial_sort(reduced.begin(), reduced.begin() + static_cast<std::ptrdiff_t>(count), reduced.end());
  picks.clear();
  for (std::size_t k = 0; k < count; ++k) {
    value += reduced[k].first;
    picks.push_back(reduced[k].second);
  }
  return value;
}

}  // namespace

MedianBound BoundMedians(const Picture& sized, int colours, int steps) {
  const Reduction reduction = ReduceToThreads(sized, {colours, 1, false});
  const ExactTable table = MakeTable(sized);
  double pixels = 0;
  for (const double w : table.weight) pixels += w;
  const auto count = std::min(static_cast<std::size_t>(colours), table.colours);

  std::vector<std::size_t> chosen;
  for (const ReducedColour& c : reduction.colours) chosen.push_back(static_cast<std::size_t>(c.thread));
  double best = SwapSearch(table, chosen);

  // Subgradient ascent with Polyak's step towards the best sum found, halved when the bound stalls.
  std::vector<double> mu(table.colours);
  std::vector<float> column(table.threads);
  for (std::size_t i = 0; i < table.colours; ++i) {
    for (std::size_t t = 0; t < table.threads; ++t) column[t] = table.Row(t)[i];
    std::nth_element(column.begin(), column.begin() + 2, column.end());
    mu[i] = column[2];
  }
  double lower = 0;
  double scale = 2;
  int stalled = 0;
  std::vector<std::size_t> picks;
  std::vector<double> slope(table.colours);
  for (int step = 0; step < steps; ++step) {
    const double value = Relaxation(table, mu, count, picks);
    if (step == 0 || value > lower) {
      lower = std::max(lower, value);
      stalled = 0;
    } else if (++stalled >= 60) {
      scale /= 2;
      stalled = 0;
    }
    constexpr int kSearchEvery = 25;
    if (step % kSearchEvery == kSearchEvery - 1) best = std::min(best, SwapSearch(table, picks));
    double norm = 0;
    for (std::size_t i = 0; i < table.colours; ++i) {
      int covering = 0;
      for (const std::size_t t : picks) covering += table.Row(t)[i] < mu[i] ? 1 : 0;
      slope[i] = table.weight[i] * (1 - covering);
      norm += slope[i] * slope[i];
    }
    if (norm == 0) break;  // the relaxation's picks assign every colour once: they are the best
    const double length = scale * (best - value) / norm;
    for (std::size_t i = 0; i < table.colours; ++i) mu[i] += length * slope[i];
  }
  return {reduction.meanDeltaE, best / pixels, std::min(lower, best) / pixels};
}

}  // namespace kanvik::bench
