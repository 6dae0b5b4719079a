#include "photo/thread_choice.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kanvik::photo {
namespace {

constexpr double kFar = std::numeric_limits<double>::max() / 4;

// For every cell: the nearest chosen candidate (its place in `chosen`), its distance, and the distance
// of the second nearest (kFar when only one is chosen).
struct Nearest {
  std::vector<std::size_t> place;
  std::vector<double> first;
  std::vector<double> second;

  void Update(const DistanceTable& distances, const std::vector<std::size_t>& chosen) {
    const std::size_t cells = distances.Cells();
    place.assign(cells, 0);
    first.assign(cells, kFar);
    second.assign(cells, kFar);
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      const float* row = distances.Row(chosen[k]);
      for (std::size_t c = 0; c < cells; ++c) {
        const double d = row[c];
        if (d < first[c]) {
          second[c] = first[c];
          first[c] = d;
          place[c] = k;
        } else if (d < second[c]) {
          second[c] = d;
        }
      }
    }
  }

  double Total(const std::vector<double>& weights) const {
    double total = 0;
    for (std::size_t c = 0; c < first.size(); ++c) total += weights[c] * first[c];
    return total;
  }
};

// What adding candidate t saves over the nearest distances so far.
double Gain(const float* row, const std::vector<double>& nearest, const std::vector<double>& weights) {
  double gain = 0;
  for (std::size_t c = 0; c < nearest.size(); ++c) gain += weights[c] * std::max(0.0, nearest[c] - row[c]);
  return gain;
}

// Greedy start: the candidate with the least weighted sum, then at each step the one that saves most
// (ties to the lower number). A candidate's saving only shrinks as others are chosen, so the one
// whose last known saving is the largest is worked out afresh, and taken if it still leads.
std::vector<std::size_t> GreedyStart(const DistanceTable& distances, const std::vector<double>& weights,
                                     std::size_t count, std::size_t first) {
  const std::size_t candidates = distances.Candidates();
  const std::size_t cells = distances.Cells();
  std::vector<std::size_t> chosen;
  chosen.push_back(first);
  std::vector<double> nearest(distances.Row(first), distances.Row(first) + cells);
  std::vector<bool> taken(candidates, false);
  taken[first] = true;
  std::vector<double> bound(candidates, std::numeric_limits<double>::infinity());
  std::vector<bool> fresh(candidates, false);
  while (chosen.size() < count) {
    std::fill(fresh.begin(), fresh.end(), false);
    std::size_t best = 0;
    for (;;) {
      bool any = false;
      for (std::size_t t = 0; t < candidates; ++t)
        if (!taken[t] && (!any || bound[t] > bound[best])) {
          best = t;
          any = true;
        }
      if (!any || fresh[best]) break;
      bound[best] = Gain(distances.Row(best), nearest, weights);
      fresh[best] = true;
    }
    if (taken[best] || bound[best] <= 0) break;
    taken[best] = true;
    chosen.push_back(best);
    const float* row = distances.Row(best);
    for (std::size_t c = 0; c < cells; ++c) nearest[c] = std::min<double>(nearest[c], row[c]);
  }
  return chosen;
}

// The best swap bringing candidate `in` into the chosen set: the place it would take and the change of
// the sum. Every place is weighed in one pass over the cells: each cell gains what `in` saves over its
// nearest, and the place holding its nearest also pays for that cell moving to its second nearest.
struct Swap {
  std::size_t place;
  double change;
};

Swap BestSwapFor(const float* row, const Nearest& nearest, const std::vector<double>& weights, std::size_t places,
                 std::vector<double>& byPlace) {
  byPlace.assign(places, 0.0);
  double shared = 0;
  for (std::size_t c = 0; c < weights.size(); ++c) {
    const double d = row[c];
    const double first = nearest.first[c];
    const double saving = std::min(0.0, d - first);
    shared += weights[c] * saving;
    byPlace[nearest.place[c]] += weights[c] * (std::min(nearest.second[c], d) - first - saving);
  }
  Swap best{0, kFar};
  for (std::size_t k = 0; k < places; ++k)
    if (byPlace[k] < best.change) best = {k, byPlace[k]};
  best.change += shared;
  return best;
}

// Swaps a chosen candidate for another as long as one lowers the sum by more than rounding could
// explain, taking each as soon as it is found; a pass over every candidate without one ends the
// search. The pass limit only guards against a pathological table.
double LocalSearch(const DistanceTable& distances, const std::vector<double>& weights,
                   std::vector<std::size_t>& chosen, const Work& work) {
  std::vector<bool> taken(distances.Candidates(), false);
  for (const std::size_t t : chosen) taken[t] = true;
  Nearest nearest;
  nearest.Update(distances, chosen);
  double total = nearest.Total(weights);
  std::vector<double> byPlace;
  constexpr int kMaxPasses = 64;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    work.CheckStop();
    bool swapped = false;
    for (std::size_t t = 0; t < distances.Candidates(); ++t) {
      if (taken[t]) continue;
      const Swap swap = BestSwapFor(distances.Row(t), nearest, weights, chosen.size(), byPlace);
      if (swap.change >= -1e-9 * (1 + total)) continue;
      taken[chosen[swap.place]] = false;
      taken[t] = true;
      chosen[swap.place] = t;
      nearest.Update(distances, chosen);
      total = nearest.Total(weights);
      swapped = true;
    }
    if (!swapped) break;
  }
  return total;
}

// The candidates in order of their weighted sum alone (ties to the lower number).
std::vector<std::size_t> BySum(const DistanceTable& distances, const std::vector<double>& weights) {
  std::vector<std::pair<double, std::size_t>> sums;
  sums.reserve(distances.Candidates());
  for (std::size_t t = 0; t < distances.Candidates(); ++t) {
    const float* row = distances.Row(t);
    double sum = 0;
    for (std::size_t c = 0; c < distances.Cells(); ++c) sum += weights[c] * row[c];
    sums.emplace_back(sum, t);
  }
  std::sort(sums.begin(), sums.end());
  std::vector<std::size_t> order;
  order.reserve(sums.size());
  for (const auto& entry : sums) order.push_back(entry.second);
  return order;
}

}  // namespace

std::vector<std::size_t> ChooseMedians(const DistanceTable& distances, const std::vector<double>& weights,
                                       std::size_t count, const Work& work) {
  if (distances.Candidates() == 0 || count == 0) return {};
  const std::vector<std::size_t> order = BySum(distances, weights);
  // Local search ends in a local best; starting the greedy choice from each of the few candidates
  // best on their own and keeping the lowest sum finds a better one. With few threads to choose the
  // local bests differ most, and each search is short. The starts run side by side; the lowest sum
  // wins, ties to the earlier start, whatever the number of threads.
  const std::size_t starts = std::min<std::size_t>(count <= 8 ? 8 : 4, order.size());
  std::vector<std::vector<std::size_t>> chosen(starts);
  std::vector<double> total(starts);
  ForEachPart(work, starts, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      chosen[k] = GreedyStart(distances, weights, count, order[k]);
      total[k] = LocalSearch(distances, weights, chosen[k], work);
    }
  });
  std::size_t best = 0;
  for (std::size_t k = 1; k < starts; ++k)
    if (total[k] < total[best]) best = k;
  std::sort(chosen[best].begin(), chosen[best].end());
  return chosen[best];
}

}  // namespace kanvik::photo
