#pragma once

#include <cstddef>
#include <vector>

#include "raster/picture.h"

namespace kanvik::bench {

/// How far a reduction's choice of threads lies from the best any choice could do on one picture.
/// The mean CIEDE2000 of a reduction without clean-up is a weighted k-median objective over the
/// picture's distinct colours with the thread table as the possible medians; these are its figures
/// worked out on the distinct colours themselves, with every thread, not on cells and candidates.
struct MedianBound {
  double reduction = 0;  ///< the mean CIEDE2000 of ReduceToThreads without clean-up
  double best = 0;       ///< the lowest mean found by the searches below
  double lower = 0;      ///< no choice of `colours` threads can do better than this
};

/// best: swap local search on the exact table from the reduction's threads, and from the threads a
/// Lagrangian relaxation picks along its ascent. lower: that relaxation's best value (the
/// assignment of each colour to one thread relaxed with a multiplier per colour, raised by
/// subgradient steps), a bound that holds whatever the search finds. `steps` steps of the ascent.
/// The distances are kept as floats, as the reduction's own table keeps them (7 digits, far finer
/// than the gaps these figures show). Throws std::runtime_error for a picture of too many colours.
MedianBound BoundMedians(const Picture& sized, int colours, int steps);

}  // namespace kanvik::bench
