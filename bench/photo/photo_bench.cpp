// Speed of the photo path, each goal beside a baseline measured in the same run: the reduction of a
// 500 x 500 picture to 32 threads against the plain nearest-thread mapping of every pixel, and
// CIEDE2000 alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "photo/photo_reduction.h"
#include "support/photo_like.h"
#include "threads/colour_science.h"
#include "threads/thread_match.h"

namespace kanvik {
namespace {

std::vector<Colour> RandomColours(int count) {
  std::mt19937 random(5);
  std::vector<Colour> colours;
  colours.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) colours.push_back(random() & 0xFFFFFF);
  return colours;
}

void BM_Reduce(benchmark::State& state) {
  const Picture picture = test::PhotoLike(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)), 11, 6);
  const ReductionSettings settings{static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), false};
  for (auto _ : state) benchmark::DoNotOptimize(ReduceToThreads(picture, settings));
}
BENCHMARK(BM_Reduce)
    ->Args({150, 24, 1})
    ->Args({150, 24, 3})
    ->Args({500, 32, 1})
    ->Args({500, 32, 3})
    ->Unit(benchmark::kMillisecond);

// Baseline: every pixel to its nearest thread through the thread table's search, once per distinct colour.
void BM_NearestThreadOfEveryColour(benchmark::State& state) {
  const Picture picture = test::PhotoLike(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)), 11, 6);
  std::vector<Colour> colours = picture.pixels;
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  state.counters["colours"] = static_cast<double>(colours.size());
  for (auto _ : state)
    for (const Colour c : colours) benchmark::DoNotOptimize(NearestThread(c));
}
BENCHMARK(BM_NearestThreadOfEveryColour)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);

// CIEDE2000 on neighbouring pairs of random colours.
void BM_Ciede2000(benchmark::State& state) {
  std::vector<Lab> labs;
  for (const Colour c : RandomColours(1024)) labs.push_back(LabFromColour(c));
  for (auto _ : state)
    for (std::size_t i = 0; i + 1 < labs.size(); ++i) benchmark::DoNotOptimize(Ciede2000(labs[i], labs[i + 1]));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1023);
}
BENCHMARK(BM_Ciede2000);

}  // namespace
}  // namespace kanvik

BENCHMARK_MAIN();
