// Speed of the photo path, each goal beside a baseline measured in the same run: the reduction on
// one thread and on the machine's, against the plain nearest-thread mapping of every pixel; the
// reduction after a change of settings with its stages kept; the palette of the reduced picture
// at open; and CIEDE2000 alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "photo/photo_reduction.h"
#include "scheme/picture_model.h"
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

// Arguments: side, colours, smallest area, worker threads (0 = the machine's, at most 8).
void BM_Reduce(benchmark::State& state) {
  const Picture picture = test::PhotoLike(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)), 11, 6);
  ReductionSettings settings{static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), false};
  settings.workers = static_cast<int>(state.range(3));
  for (auto _ : state) benchmark::DoNotOptimize(ReduceToThreads(picture, settings));
}
BENCHMARK(BM_Reduce)
    ->Args({150, 1, 1, 1})
    ->Args({150, 1, 1, 0})
    ->Args({150, 2, 1, 0})
    ->Args({150, 3, 1, 0})
    ->Args({150, 24, 1, 1})
    ->Args({150, 24, 1, 0})
    ->Args({150, 24, 3, 1})
    ->Args({150, 24, 3, 0})
    ->Args({300, 24, 1, 1})
    ->Args({300, 24, 1, 0})
    ->Args({500, 32, 1, 1})
    ->Args({500, 32, 1, 0})
    ->Args({500, 32, 3, 0})
    ->Unit(benchmark::kMillisecond);

// A change of settings in a dialog that keeps its ReductionCache: the colour count (arguments:
// side, 0) or the clean-up (side, 1) alternates between two values. Beside BM_Reduce of the same
// side in the same run, the saving of the stages kept.
void BM_ReduceAfterAChange(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  ReductionCache cache(test::PhotoLike(side, side, 11, 6));
  const bool cleanUp = state.range(1) == 1;
  int turn = 0;
  for (auto _ : state) {
    const ReductionSettings settings{cleanUp ? 24 : (turn % 2 == 0 ? 24 : 20), cleanUp ? 1 + 2 * (turn % 2) : 1, false};
    benchmark::DoNotOptimize(cache.Reduce(settings));
    ++turn;
  }
}
BENCHMARK(BM_ReduceAfterAChange)->Args({150, 0})->Args({150, 1})->Args({500, 0})->Unit(benchmark::kMillisecond);

// Opening a reduced 500 x 500 picture of 32 colours in runs of a few stitches: the palette and
// grid through the hash, beside the linear search of the palette it replaced.
Picture ThirtyTwoColourRuns() {
  std::mt19937 random(3);
  std::vector<Colour> palette(32);
  for (Colour& c : palette) c = random() & 0xFFFFFF;
  Picture picture{500, 500, {}};
  Colour colour = palette[0];
  for (int i = 0; i < 500 * 500; ++i) {
    if (random() % 3 == 0) colour = palette[random() % 32];
    picture.pixels.push_back(colour);
  }
  return picture;
}

void BM_BuildPaletteAndGrid500(benchmark::State& state) {
  const Picture picture = ThirtyTwoColourRuns();
  for (auto _ : state) {
    PictureModel model;
    benchmark::DoNotOptimize(BuildPaletteAndGrid(picture, model));
  }
}
BENCHMARK(BM_BuildPaletteAndGrid500)->Unit(benchmark::kMillisecond);

// Baseline: the same palette and grid through a search of the entries found so far.
void BM_PaletteByLinearSearch500(benchmark::State& state) {
  const Picture picture = ThirtyTwoColourRuns();
  for (auto _ : state) {
    std::array<Colour, 32> palette{};
    int count = 0;
    int last = 0;
    std::vector<std::uint8_t> grid(picture.pixels.size());
    for (std::size_t p = 0; p < picture.pixels.size(); ++p) {
      const Colour c = picture.pixels[p];
      if (count == 0 || c != palette[static_cast<std::size_t>(last)]) {
        last = 0;
        while (last < count && palette[static_cast<std::size_t>(last)] != c) ++last;
        if (last == count) palette[static_cast<std::size_t>(count++)] = c;
      }
      grid[p] = static_cast<std::uint8_t>(last);
    }
    benchmark::DoNotOptimize(grid.data());
  }
}
BENCHMARK(BM_PaletteByLinearSearch500)->Unit(benchmark::kMillisecond);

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
