// The OXS reader on the largest chart it takes and on hostile files of the largest size it reads,
// beside a baseline measured in the same run: one pass over the same bytes looking for '<'.
// Goal: every hostile file refused well under 2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/oxs.h"
#include "raster/error.h"

namespace kanvik {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

const std::string kHead =
    R"(<?xml version="1.0"?><chart><properties chartwidth="500" chartheight="500"/><palette>)"
    R"(<palette_item index="0" number="cloth" color="FFFFFF"/><palette_item index="1" number="DMC 310" color="000000"/>)"
    "</palette><fullstitches>";

// A 500 x 500 chart with a stitch in every cell, as the writer lays it out (about 9 MB).
std::vector<std::uint8_t> FullChart() {
  std::string text = kHead;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x)
      text += "<stitch x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" palindex=\"1\"/>\n";
  return Bytes(text + "</fullstitches><backstitches/></chart>");
}

// `unit` repeated to fill the largest file read, after `head`.
std::vector<std::uint8_t> Filled(const std::string& head, const std::string& unit, const std::string& tail = "") {
  std::string text = head;
  text.reserve(kOxsMaxFileBytes);
  while (text.size() + unit.size() + tail.size() <= kOxsMaxFileBytes) text += unit;
  return Bytes(text + tail);
}

// The hostile files, each of the largest size read.
std::vector<std::uint8_t> Hostile(int kind) {
  switch (kind) {
    case 0:  // one stitch more than the cells allow, and then many more, all in one cell
      return Filled(kHead, R"(<stitch x="0" y="0" palindex="1"/>)");
    case 1:  // elements nested ever deeper
      return Filled("<chart>", "<a>");
    case 2:  // a title of 64 MiB
      return Filled(R"(<chart><properties charttitle=")", "x", R"("/></chart>)");
    case 3:  // palette items without end
      return Filled("<chart><palette>", R"(<palette_item index="1" number="DMC 310" color="000000"/>)");
    default:  // entities declared, after a long comment
      return Filled("<!--", "-", R"(--><!DOCTYPE chart [<!ENTITY a "aaaa">]><chart/>)");
  }
}

void CountMarkup(benchmark::State& state, const std::vector<std::uint8_t>& file) {
  for (auto _ : state) benchmark::DoNotOptimize(std::count(file.begin(), file.end(), '<'));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

// Baseline for the full chart.
void BM_ScanFullChart(benchmark::State& state) { CountMarkup(state, FullChart()); }
BENCHMARK(BM_ScanFullChart)->Unit(benchmark::kMillisecond);

void BM_ReadFullChart(benchmark::State& state) {
  const std::vector<std::uint8_t> file = FullChart();
  for (auto _ : state) benchmark::DoNotOptimize(ReadOxs(file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadFullChart)->Unit(benchmark::kMillisecond);

// Baseline for the hostile files: one pass over 64 MiB.
void BM_ScanHostile(benchmark::State& state) { CountMarkup(state, Hostile(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_ScanHostile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_RefuseHostile(benchmark::State& state) {
  const std::vector<std::uint8_t> file = Hostile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    try {
      ReadOxs(file);
      state.SkipWithError("a hostile file was taken");
    } catch (const Error& error) {
      benchmark::DoNotOptimize(error.what());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_RefuseHostile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanvik

BENCHMARK_MAIN();
