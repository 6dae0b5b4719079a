// Thread matching, the legend and the preview, each beside a baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "chart/legend.h"
#include "chart/preview.h"
#include "scheme/engine.h"
#include "support/opened_pattern.h"
#include "threads/colour_science.h"
#include "threads/entry_threads.h"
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

// Cells of `side` x `side` by kind: 32 colours in random cells (every cell on a border, the
// carries' worst case), a two-colour checkerboard, and bands of 32 colours 20 cells wide (a
// drawing's large areas).
enum class Cells { Random, Checkerboard, Bands };

Pattern PatternOfCells(int side, Cells kind) {
  std::mt19937 random(11);
  Pattern pattern;
  pattern.model.grid = CellGrid(side, side);
  pattern.model.lastColumn = side - 1;
  pattern.model.lastRow = side - 1;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const auto entry = kind == Cells::Random       ? random() % kPaletteSize
                         : kind == Cells::Checkerboard ? static_cast<unsigned>((x + y) % 2)
                                                       : static_cast<unsigned>((x / 20 + y / 20) % kPaletteSize);
      pattern.model.grid.At(x, y) = static_cast<std::uint8_t>(entry);
    }
  }
  return pattern;
}

// Baseline: the count before carries were modelled, the cells' union-find with their side
// neighbours alone and one pass to count the areas.
std::array<long, kPaletteSize> SideAreasOnly(const Pattern& pattern) {
  const CellGrid& grid = pattern.model.grid;
  const auto columns = static_cast<std::size_t>(grid.Columns());
  const std::uint8_t* cells = grid.Data();
  std::vector<std::uint32_t> parent(grid.Size());
  std::iota(parent.begin(), parent.end(), 0U);
  const auto root = [&parent](std::uint32_t cell) {
    while (parent[cell] != cell) cell = parent[cell] = parent[parent[cell]];
    return cell;
  };
  const auto join = [&](std::size_t a, std::size_t b) {
    if (cells[a] != cells[b]) return;
    const std::uint32_t ra = root(static_cast<std::uint32_t>(a));
    const std::uint32_t rb = root(static_cast<std::uint32_t>(b));
    parent[std::max(ra, rb)] = std::min(ra, rb);
  };
  for (std::size_t i = 0; i < grid.Size(); ++i) {
    if (i % columns != 0) join(i, i - 1);
    if (i >= columns) join(i, i - columns);
  }
  std::array<long, kPaletteSize> areas{};
  for (std::size_t i = 0; i < grid.Size(); ++i)
    if (root(static_cast<std::uint32_t>(i)) == i) ++areas[cells[i] & kColourIndexMask];
  return areas;
}

void BM_SideAreasOnly(benchmark::State& state) {
  const Pattern pattern = PatternOfCells(static_cast<int>(state.range(0)), static_cast<Cells>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(SideAreasOnly(pattern));
}

// Goal: linear in the cells (1,000 x 1,000 four times 500 x 500), within a few times the baseline.
void BM_CountEntryAreas(benchmark::State& state) {
  const Pattern pattern = PatternOfCells(static_cast<int>(state.range(0)), static_cast<Cells>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(CountEntryAreas(pattern));
}

void AreaArguments(benchmark::internal::Benchmark* benchmark) {
  for (const int side : {500, 1000})
    for (const Cells kind : {Cells::Random, Cells::Checkerboard, Cells::Bands})
      benchmark->Args({side, static_cast<long>(kind)});
  benchmark->ArgNames({"side", "cells"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SideAreasOnly)->Apply(AreaArguments);
BENCHMARK(BM_CountEntryAreas)->Apply(AreaArguments);

}  // namespace
}  // namespace kanvik

BENCHMARK_MAIN();
