// In kanvik-gui-bench: how soon the photo dialog's preview follows a change of settings.
//   PreviewAfterColours/N: the colour count changed on an N x N picture, the reduction redone and
//     the enlarged preview repainted; BareReduction/N beside it is the reduction alone, so the
//     difference is what the dialog adds
//   PreviewAfterSize: the width changed on a 1000 x 750 photo, so the resize runs too
//   FirstPreview: the dialog made for a 4000 x 3000 photo, fitted to 500 x 375, up to its first preview
#include <benchmark/benchmark.h>

#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/photo_dialog.h"
#include "app/stitch_preview.h"
#include "raster/colour.h"

namespace {

// Smooth shading with a fine texture over it, as in a photo: tens of thousands of colours.
kanvik::Picture PhotoLike(int width, int height) {
  kanvik::Picture picture{width, height, {}};
  picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width;
      const double v = static_cast<double>(y) / height;
      const double texture = 20 * std::sin(x * 0.7) * std::cos(y * 0.5);
      const auto channel = [texture](double value) {
        return static_cast<std::uint8_t>(std::clamp(value + texture, 0.0, 255.0));
      };
      picture.pixels.push_back(kanvik::MakeColour(channel(230 * u + 20), channel(180 * v + 40 * u),
                                                  channel(120 + 100 * std::sin(6 * u * v))));
    }
  }
  return picture;
}

void Show(kanvik::PhotoDialog& dialog) {
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) throw std::runtime_error("the dialog was not shown");
}

void BM_PreviewAfterColours(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  kanvik::PhotoDialog dialog(PhotoLike(side, side), kanvik::PhotoSettings{});
  Show(dialog);
  int colours = 24;
  for (auto _ : state) {
    colours = colours == 24 ? 23 : 24;
    dialog.ColoursEdit->setValue(colours);
    benchmark::DoNotOptimize(dialog.Result());
    dialog.PreviewImage->repaint();
  }
}
BENCHMARK(BM_PreviewAfterColours)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_BareReduction(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const kanvik::Picture picture = PhotoLike(side, side);
  int colours = 24;
  for (auto _ : state) {
    colours = colours == 24 ? 23 : 24;
    benchmark::DoNotOptimize(kanvik::ReduceToThreads(picture, {colours, 1, false}));
  }
}
BENCHMARK(BM_BareReduction)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_PreviewAfterSize(benchmark::State& state) {
  kanvik::PhotoDialog dialog(PhotoLike(1000, 750), kanvik::PhotoSettings{});
  Show(dialog);
  int width = 150;
  for (auto _ : state) {
    width = width == 150 ? 151 : 150;
    dialog.WidthEdit->setValue(width);
    benchmark::DoNotOptimize(dialog.Result());
    dialog.PreviewImage->repaint();
  }
}
BENCHMARK(BM_PreviewAfterSize)->Unit(benchmark::kMillisecond);

void BM_FirstPreview(benchmark::State& state) {
  const kanvik::Picture photo = PhotoLike(4000, 3000);
  for (auto _ : state) {
    const kanvik::PhotoDialog dialog(photo, kanvik::PhotoSettings{});
    benchmark::DoNotOptimize(dialog.ChosenSize());
  }
}
BENCHMARK(BM_FirstPreview)->Unit(benchmark::kMillisecond);

}  // namespace
