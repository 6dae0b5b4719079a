// Speed of the engine's heavy paths, each beside a baseline measured in the same run:
// a memset of the 500 x 500 scheme's bytes, the plain per-cell blits, and DrawScheme itself
// for the outline pass. Goals: BM_DrawScheme at most 8 x BM_MemsetOfScheme; the outline pass
// at 2,500 framed areas (BM_OutlineColourBlocks) at most 3 x BM_DrawScheme (measured beside
// it in one run on a shared 15-core EPYC: medians 281 us against 146 us, fastest 254 and 123;
// before the pass was drawn with the scheme, 976 against 126).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "formats/picture_file.h"
#include "scheme/engine.h"
#include "scheme/outline.h"
#include "scheme/scheme_image.h"
#include "scheme/symbol_contrast.h"
#include "support/bmp_builder.h"
#include "support/reference_scheme.h"

namespace kanvik {
namespace {

constexpr int kSide = 500;

Picture RandomPicture(int colours) {
  std::mt19937 random(7);
  Picture picture{kSide, kSide, {}};
  for (int i = 0; i < kSide * kSide; ++i)
    picture.pixels.push_back(static_cast<Colour>(random() % static_cast<unsigned>(colours)) * 0x010203);
  return picture;
}

template <typename ColourOf>
Picture PictureOf(ColourOf colourOf) {
  Picture picture{kSide, kSide, {}};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) picture.pixels.push_back(colourOf(x, y));
  return picture;
}

PictureModel ModelOf(const Picture& picture) {
  PictureModel model;
  BuildPaletteAndGrid(picture, model);
  return model;
}

void BM_MemsetOfScheme(benchmark::State& state) {
  MonoImage scheme(kCellPitch * kSide, kCellPitch * kSide);
  auto* bytes = const_cast<std::uint8_t*>(scheme.Data());
  int value = 0;
  for (auto _ : state) {
    std::memset(bytes, ++value, scheme.SizeInBytes());
    benchmark::DoNotOptimize(bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(scheme.SizeInBytes()));
}
BENCHMARK(BM_MemsetOfScheme)->Unit(benchmark::kMicrosecond);

// Goal: at most 8 x BM_MemsetOfScheme, in the processor's fastest loop.
void DrawSchemeWith(benchmark::State& state, SchemeLoop loop) {
  const PictureModel model = ModelOf(RandomPicture(32));
  const GlyphSet glyphs;
  MonoImage scheme = MakeSchemeImage(model);
  for (auto _ : state) {
    DrawScheme(model, {}, glyphs, scheme, loop);
    benchmark::DoNotOptimize(scheme.Data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(loop == SchemeLoop::Fastest && HasSimdSchemeLoop() ? "SIMD" : "portable");
}

void BM_DrawScheme(benchmark::State& state) { DrawSchemeWith(state, SchemeLoop::Fastest); }
BENCHMARK(BM_DrawScheme)->Unit(benchmark::kMicrosecond);

// The loop every processor runs, where the fast one is missing.
void BM_DrawSchemePortable(benchmark::State& state) { DrawSchemeWith(state, SchemeLoop::Portable); }
BENCHMARK(BM_DrawSchemePortable)->Unit(benchmark::kMicrosecond);

void BM_DrawSchemeByPerCellBlits(benchmark::State& state) {
  const PictureModel model = ModelOf(RandomPicture(32));
  const GlyphSet glyphs;
  MonoImage scheme = MakeSchemeImage(model);
  for (auto _ : state) {
    test::DrawSchemeByBlits(model, {}, glyphs, scheme);
    benchmark::DoNotOptimize(scheme.Data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawSchemeByPerCellBlits)->Unit(benchmark::kMicrosecond);

// The whole outline pass as the engine runs it without hooks: seed scan and framing, then the
// full redraw with every cell row's lines ANDed in as DrawScheme stores the row.
void OutlinePass(benchmark::State& state, const Picture& picture, int threshold) {
  PictureModel model = ModelOf(picture);
  const GlyphSet glyphs;
  Outliner outliner;
  FrameLines frames;
  MonoImage scheme = MakeSchemeImage(model);
  int framed = 0;
  for (auto _ : state) {
    framed = outliner.DrawAndFrame(model, {}, glyphs, scheme, threshold, frames);
    benchmark::DoNotOptimize(scheme.Data());
  }
  state.counters["areas_framed"] = framed;
}

void BM_OutlineOneArea(benchmark::State& state) {
  OutlinePass(state, PictureOf([](int, int) { return kWhite; }), 20);
}
BENCHMARK(BM_OutlineOneArea)->Unit(benchmark::kMicrosecond);

void BM_OutlineCheckerboard(benchmark::State& state) {
  OutlinePass(state, PictureOf([](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; }), 20);
}
BENCHMARK(BM_OutlineCheckerboard)->Unit(benchmark::kMicrosecond);

void BM_OutlineCheckerboardAllFramed(benchmark::State& state) {
  OutlinePass(state, PictureOf([](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; }), 0);
}
BENCHMARK(BM_OutlineCheckerboardAllFramed)->Unit(benchmark::kMicrosecond);

// 32 colours in blocks of 10 x 10 cells, every block framed: 2,500 areas. Goal: at most
// 3 x BM_DrawScheme.
void BM_OutlineColourBlocks(benchmark::State& state) {
  OutlinePass(state,
              PictureOf([](int x, int y) { return static_cast<Colour>((x / 10 + 7 * (y / 10)) % 32) * 0x030201; }), 20);
}
BENCHMARK(BM_OutlineColourBlocks)->Unit(benchmark::kMicrosecond);

// The same blocks slanted by a column a row, so that no row repeats the one above: the pass
// without the help of bands of alike rows.
void BM_OutlineSlantedBlocks(benchmark::State& state) {
  OutlinePass(state, PictureOf([](int x, int y) {
                return static_cast<Colour>(((x + y) / 10 + 7 * (y / 10)) % 32) * 0x030201;
              }),
              20);
}
BENCHMARK(BM_OutlineSlantedBlocks)->Unit(benchmark::kMicrosecond);

// Decode, model, scheme and table for a 500 x 500, 32-colour, 24-bit BMP held in memory.
void BM_OpenBmp500(benchmark::State& state) {
  const std::vector<std::uint8_t> file = test::Make24BitBmp(RandomPicture(32));
  for (auto _ : state) {
    Engine engine;
    engine.Open(DecodePicture(file, PictureKind::Bitmap));
    benchmark::DoNotOptimize(engine.TableImage().Words());
  }
}
BENCHMARK(BM_OpenBmp500)->Unit(benchmark::kMillisecond);

// Peak resident memory of the command-line tool on that picture with an outline pass, read from
// the children's resource usage after each run.
void BM_CliPeakMemory(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kanvik-bench-cli";
  std::filesystem::create_directories(folder);
  const std::string picture = (folder / "big.bmp").string();
  test::WriteBytes(picture, test::Make24BitBmp(RandomPicture(32)));
  const std::string command = "'" KANVIK_CLI_PATH "' '" + picture + "' --outline 20 >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("kanvik-cli failed");
  }
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CliPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Symbols chosen to read on 32 colours that all touch each other: the one pass that counts the
// contacts is the baseline, the search on top of it the rest.
void BM_CountContacts(benchmark::State& state) {
  const PictureModel model = ModelOf(RandomPicture(32));
  for (auto _ : state) benchmark::DoNotOptimize(CountContacts(model));
}
BENCHMARK(BM_CountContacts)->Unit(benchmark::kMicrosecond);

void BM_ChooseReadableSymbols(benchmark::State& state) {
  const PictureModel model = ModelOf(RandomPicture(32));
  for (auto _ : state) {
    SymbolAssignment symbols;
    ChooseReadableSymbols(model, symbols);
    benchmark::DoNotOptimize(symbols);
  }
}
BENCHMARK(BM_ChooseReadableSymbols)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kanvik

BENCHMARK_MAIN();
