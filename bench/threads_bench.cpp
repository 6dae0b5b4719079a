// Thread matching, the legend and the preview, each beside a baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "chart/legend.h"
#include "chart/preview.h"
#include "scheme/engine.h"
#include "support/opened_pattern.h"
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

// A 500 x 500 picture of 32 colours in random cells, the worst case for compressing the preview.
Engine OpenedEngine() {
  std::mt19937 random(7);
  const std::vector<Colour> palette = RandomColours(32);
  Picture picture{kMaxPictureSide, kMaxPictureSide, {}};
  picture.pixels.reserve(static_cast<std::size_t>(kMaxPictureSide) * kMaxPictureSide);
  for (int i = 0; i < kMaxPictureSide * kMaxPictureSide; ++i) picture.pixels.push_back(palette[random() % 32]);
  Engine engine;
  test::OpenWithThreads(engine, std::move(picture));
  return engine;
}

// Baseline: the engine redrawing the whole 500 x 500 scheme.
void BM_DrawScheme500(benchmark::State& state) {
  Engine engine = OpenedEngine();
  for (auto _ : state) {
    engine.DrawScheme();
    benchmark::DoNotOptimize(engine.SchemeImage().Data());
  }
}
BENCHMARK(BM_DrawScheme500)->Unit(benchmark::kMillisecond);

void BM_Legend500(benchmark::State& state) {
  const Engine engine = OpenedEngine();
  for (auto _ : state) benchmark::DoNotOptimize(LegendCsv(engine.GetPattern(), {}));
}
BENCHMARK(BM_Legend500)->Unit(benchmark::kMillisecond);

void BM_Preview500(benchmark::State& state) {
  const Engine engine = OpenedEngine();
  for (auto _ : state) benchmark::DoNotOptimize(PreviewPng(engine.GetPattern()));
}
BENCHMARK(BM_Preview500)->Unit(benchmark::kMillisecond);

// Goal: both together under 20 ms.
void BM_LegendAndPreview500(benchmark::State& state) {
  const Engine engine = OpenedEngine();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string legend = LegendCsv(engine.GetPattern(), {});
    const std::vector<std::uint8_t> preview = PreviewPng(engine.GetPattern());
    bytes = legend.size() + preview.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LegendAndPreview500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanvik

BENCHMARK_MAIN();
