// Thread matching, the legend and the preview, each beside a baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "threads/colour_science.h"
#include "threads/thread_match.h"

namespace kanvik {
namespace {

std::vector<Colour> RandomColours(int count) {
  std::mt19937 random(32);
  std::vector<Colour> colours;
  colours.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) colours.push_back(static_cast<Colour>(random() & 0xFFFFFF));
  return colours;
}

// Baseline: one colour against every thread with the full formula, as a plain scan would do it.
void BM_Ciede2000OverAllThreads(benchmark::State& state) {
  const Lab colour = LabFromColour(RandomColours(1).front());
  const auto labs = DmcThreadLabs();
  for (auto _ : state) {
    double best = 1e300;
    for (const Lab& lab : labs) best = std::min(best, Ciede2000(colour, lab));
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_Ciede2000OverAllThreads)->Unit(benchmark::kMicrosecond);

// Goal: a full palette of 32 matched well under a millisecond.
void BM_NearestThreadPalette32(benchmark::State& state) {
  const std::vector<Colour> palette = RandomColours(32);
  for (auto _ : state) {
    for (const Colour colour : palette) benchmark::DoNotOptimize(NearestThread(colour));
  }
}
BENCHMARK(BM_NearestThreadPalette32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kanvik

BENCHMARK_MAIN();
