// The PDF pattern of a 500 x 500, 32-colour picture with its outline frames, beside the floor of
// the same library: cairo writing one plain filled square per cell on the same pages.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "chart/chart_pages.h"
#include "chart/pattern_pdf.h"
#include "chart/symbol_font_cmap.h"
#include "scheme/engine.h"
#include "support/opened_pattern.h"

namespace kanvik {
namespace {

constexpr int kSide = 500;
const pdf::PageSize kA4{72.0 / 25.4 * 210, 72.0 / 25.4 * 297};

// 32 colours in blocks of about 7 x 5 cells, shifted row by row: areas large enough to frame.
Engine OutlinedEngine(int& framedAreas) {
  Picture picture{kSide, kSide, {}};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int entry = (x / 7 * 13 + y / 5 * 7 + x * y / 997) % 32;
      picture.pixels.push_back(MakeColour(static_cast<std::uint8_t>(entry * 8),
                                          static_cast<std::uint8_t>(255 - entry * 5),
                                          static_cast<std::uint8_t>(entry * 37 % 256)));
    }
  Engine engine;
  test::OpenWithThreads(engine, std::move(picture));
  framedAreas = engine.OutlinePass(20);
  return engine;
}

void BM_PatternPdf(benchmark::State& state) {
  int framedAreas = 0;
  const Engine engine = OutlinedEngine(framedAreas);
  PdfSettings settings;
  settings.title = "bench.bmp";
  settings.colour = state.range(0) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> pdf = PatternPdf(engine.GetPattern(), settings);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["areas"] = framedAreas;
}
BENCHMARK(BM_PatternPdf)->Arg(0)->Arg(1)->ArgName("colour")->Unit(benchmark::kMillisecond);

// qpdf reading a finished PDF and looking for a symbol font subset to embed whole: the PDF's
// font is whole already, so this is the reading and the search alone, not the rewrite.
void BM_WithWholeSymbolFont(benchmark::State& state) {
  int framedAreas = 0;
  const Engine engine = OutlinedEngine(framedAreas);
  PdfSettings settings;
  settings.colour = state.range(0) != 0;
  const std::vector<std::uint8_t> pdf = PatternPdf(engine.GetPattern(), settings);
  for (auto _ : state) {
    const std::vector<std::uint8_t> rewritten = WithWholeSymbolFont(pdf);
    benchmark::DoNotOptimize(rewritten.data());
  }
}
BENCHMARK(BM_WithWholeSymbolFont)->Arg(0)->Arg(1)->ArgName("colour")->Unit(benchmark::kMillisecond);

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The baseline: a cover page, then every chart page with each cell it shows one filled square.
void BM_PlainSquaresPdf(benchmark::State& state) {
  const pdf::ChartLayout layout = pdf::LayOutChart(kSide, kSide, kA4);
  const double cell = layout.cell;
  std::size_t size = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, kA4.width, kA4.height);
    cairo_t* cr = cairo_create(surface);
    cairo_show_page(cr);
    for (const pdf::ChartPage& own : layout.pages) {
      const pdf::ChartPage page = pdf::ShownArea(layout, own);
      for (int r = 0; r < page.rows; ++r)
        for (int c = 0; c < page.columns; ++c) {
          cairo_rectangle(cr, 40 + cell * c, 80 + cell * r, cell * 0.8, cell * 0.8);
          cairo_fill(cr);
        }
      cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_PlainSquaresPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanvik

BENCHMARK_MAIN();
