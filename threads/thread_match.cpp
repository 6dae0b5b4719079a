#include "threads/thread_match.h"

#include <algorithm>
#include <limits>

#include "threads/thread_range.h"
#include "threads/thread_table.h"

namespace kanvik {
namespace {

// Room for rounding between the bounds and the full formula: a candidate is passed over
// only when it is surely worse than the best so far, so ties are still decided by list order.
constexpr double kSlack = 1e-9;

// A looser and cheaper bound than Ciede2000LowerBound, squared: the chroma-hue part is at least
// (1 - |R_T| / 2) times the a'b' distance squared over S_C squared; that distance is at least the
// ab distance, and S_C is at most 1 + 0.045 * 1.5 * the mean chroma.
double RoughBound2(const Lab& x, const Lab& y) {
  const double chromaHueShare = 1.0 - Ciede2000MaxRotation(x, y) / 2.0;
  const double l = (y.L - x.L) / Ciede2000LightnessWeight((x.L + y.L) / 2.0);
  const double maxSc = 1.0 + 0.0675 * (x.chroma + y.chroma) / 2.0;
  const double ab2 = (y.a - x.a) * (y.a - x.a) + (y.b - x.b) * (y.b - x.b);
  return l * l + chromaHueShare * ab2 / (maxSc * maxSc);
}

}  // namespace

ThreadMatcher::ThreadMatcher(std::span<const Lab> candidates) {
  byLightness_.reserve(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i)
    byLightness_.push_back({candidates[i], static_cast<int>(i)});
  std::stable_sort(byLightness_.begin(), byLightness_.end(),
                   [](const Candidate& x, const Candidate& y) { return x.lab.L < y.lab.L; });
}

ThreadMatch ThreadMatcher::Nearest(const Lab& colour) const {
  if (byLightness_.empty()) return {-1, std::numeric_limits<double>::infinity()};

  // A good first guess makes the bounds below bite: the full difference to the candidate nearest
  // in plain Lab distance, which is cheap to find.
  const auto labDistance2 = [&colour](const Lab& lab) {
    return (lab.L - colour.L) * (lab.L - colour.L) + (lab.a - colour.a) * (lab.a - colour.a) +
           (lab.b - colour.b) * (lab.b - colour.b);
  };
  const Candidate* guess = &byLightness_.front();
  double guessDistance2 = labDistance2(guess->lab);
  for (const Candidate& candidate : byLightness_) {
    const double distance2 = labDistance2(candidate.lab);
    if (distance2 < guessDistance2) {
      guess = &candidate;
      guessDistance2 = distance2;
    }
  }
  ThreadMatch best{guess->index, Ciede2000(colour, guess->lab)};

  // Only candidates within best * S_L in lightness can beat the guess. S_L grows away from 50, so
  // its largest value over the lightnesses met bounds it; then, with the window that gives, the
  // largest value over the mean lightnesses inside the window bounds it more tightly.
  const double lowest = std::min(colour.L, byLightness_.front().lab.L);
  const double highest = std::max(colour.L, byLightness_.back().lab.L);
  const auto maxWeightOver = [](double low, double high) {
    return std::max(Ciede2000LightnessWeight(low), Ciede2000LightnessWeight(high));
  };
  const double wide = best.deltaE * maxWeightOver(lowest, highest);
  const double reach = best.deltaE * maxWeightOver(colour.L - wide / 2.0, colour.L + wide / 2.0) + kSlack;
  const auto lighterThan = [](const Candidate& c, double lightness) { return c.lab.L < lightness; };
  const auto first = std::lower_bound(byLightness_.begin(), byLightness_.end(), colour.L - reach, lighterThan);
  const auto last = std::lower_bound(first, byLightness_.end(), colour.L + reach, lighterThan);

  for (auto candidate = first; candidate != last; ++candidate) {
    const double limit = best.deltaE + kSlack;
    if (RoughBound2(colour, candidate->lab) > limit * limit) continue;
    if (Ciede2000LowerBound(colour, candidate->lab) > limit) continue;
    const double deltaE = Ciede2000(colour, candidate->lab);
    if (deltaE < best.deltaE || (deltaE == best.deltaE && candidate->index < best.thread))
      best = {candidate->index, deltaE};
  }
  return best;
}

// The DMC range holds the one table of the threads' CIELAB values and their matcher.
std::span<const Lab> DmcThreadLabs() { return DmcRange().Labs(); }

ThreadMatch NearestThread(Colour colour) { return DmcRange().Nearest(colour); }

}  // namespace kanvik
