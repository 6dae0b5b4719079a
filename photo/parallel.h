#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>

#include "photo/photo_reduction.h"

namespace kanvik::photo {

/// How a reduction runs: on how many threads, and the token that asks it to stop.
struct Work {
  int workers = 1;
  std::stop_token stop;

  /// Throws ReductionCancelled when a stop has been asked for.
  void CheckStop() const {
    if (stop.stop_requested()) throw ReductionCancelled();
  }
};

/// Runs part(begin, end) over [0, count) cut into contiguous parts of at least `smallest` items,
/// on up to work.workers threads: the caller's and those of a pool kept for the process, which take
/// parts as they come free, so a thread the machine is slow to run only does less. The parts must
/// write only their own items, so the result is the same whatever the number of threads. The
/// exception of the earliest part that threw is rethrown once all parts have ended. One caller at
/// a time uses the pool; another, or a part itself, runs its parts on its own thread.
void ForEachPart(const Work& work, std::size_t count, std::size_t smallest,
                 const std::function<void(std::size_t, std::size_t)>& part);

}  // namespace kanvik::photo
