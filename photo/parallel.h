#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <stop_token>
#include <thread>
#include <vector>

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

/// Runs work(begin, end) over [0, count) cut into at most work.workers contiguous parts of at least
/// `smallest` items, each part on its own thread and the first on the caller's. The parts must
/// write only their own items, so the result is the same whatever the number of threads. The first
/// part's exception, in part order, is rethrown once all have ended.
template <typename Part>
void ForEachPart(const Work& work, std::size_t count, std::size_t smallest, Part part) {
  const std::size_t most = std::max<std::size_t>(1, count / std::max<std::size_t>(1, smallest));
  const std::size_t parts = std::min(static_cast<std::size_t>(std::max(1, work.workers)), most);
  if (parts <= 1) {
    work.CheckStop();
    if (count > 0) part(std::size_t{0}, count);
    return;
  }
  std::vector<std::exception_ptr> failure(parts);
  const auto run = [&](std::size_t k) {
    try {
      work.CheckStop();
      part(count * k / parts, count * (k + 1) / parts);
    } catch (...) {
      failure[k] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> threads;
    threads.reserve(parts - 1);
    for (std::size_t k = 1; k < parts; ++k) threads.emplace_back(run, k);
    run(0);
  }
  for (const std::exception_ptr& e : failure)
    if (e) std::rethrow_exception(e);
}

}  // namespace kanvik::photo
