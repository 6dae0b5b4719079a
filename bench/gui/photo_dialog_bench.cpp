// In kanvik-gui-bench: how soon the photo dialog's preview follows a change of settings, as the
// user sees it: from the change to the preview painted, on Qt's offscreen platform.
//   SketchPainted/N: the colour count changed with the preview at N x N stitches, up to the first
//     paint of the preview (the sketch in the last exact colours, shown at once)
//   ExactPainted/N: the same change up to the paint of the exact reduction, done off the window's
//     thread
//   BareReduction/N: the reduction alone, in the same run, so the difference is what the dialog adds
//   SizeSketchPainted: the width changed on a 4000 x 3000 photo, up to the sketch painted
//   LongestStall/N: the arrows held down (a change every 16 ms for 30 changes, each waited for until
//     painted): the longest time the window's thread was busy without coming back to its events
//   FirstPreview: the dialog made for a 4000 x 3000 photo, fitted to 150 x 113, up to its first preview
// Measured on the 15-core build machine (same run): SketchPainted 0.9 ms at 150 x 150 and 4.6 ms at
// 500 x 500; ExactPainted 8.0 ms and 30.3 ms, against BareReduction 11.6 ms and 38.5 ms (the
// dialog keeps the reduction's stages across a change of colour count); LongestStall 6.2 ms and
// 13.6 ms. In an earlier run, before the work left the window's thread and before the reduction's
// stages: 40.6 ms to the preview at 150 x 150, all of it with the window frozen.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "app/photo_dialog.h"
#include "app/stitch_preview.h"
#include "intake/intake.h"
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

// Runs the events until the preview has painted and `done` holds then; the seconds it took.
template <typename Done>
double SecondsUntilPainted(kanvik::PhotoDialog& dialog, const QElapsedTimer& since, Done done) {
  QEventLoop loop;
  double seconds = -1;
  const QMetaObject::Connection painted =
      QObject::connect(dialog.PreviewImage, &kanvik::StitchPreview::Painted, &loop, [&] {
        if (!done()) return;
        seconds = static_cast<double>(since.nsecsElapsed()) * 1e-9;
        loop.quit();
      });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(painted);
  if (seconds < 0) throw std::runtime_error("the preview was not painted");
  return seconds;
}

// A dialog showing an N x N picture at one stitch a pixel.
struct DialogAt {
  explicit DialogAt(int side) : dialog(kanvik::IntakePicture(PhotoLike(side, side)), kanvik::PhotoSettings{}) {
    Show(dialog);
    dialog.WidthEdit->setValue(side);
    benchmark::DoNotOptimize(dialog.Result());
    QTest::qWait(50);
  }
  kanvik::PhotoDialog dialog;
};

// Changes the colour count, 24 and 23 by turns, and times each change until `painted` holds
// after a paint.
template <typename Painted>
double SecondsForAChange(DialogAt& at, int& colours, Painted painted) {
  colours = colours == 24 ? 23 : 24;
  QElapsedTimer since;
  since.start();
  at.dialog.ColoursEdit->setValue(colours);
  return SecondsUntilPainted(at.dialog, since, painted);
}

void BM_SketchPainted(benchmark::State& state) {
  DialogAt at(static_cast<int>(state.range(0)));
  int colours = 24;
  for (auto _ : state) {
    state.SetIterationTime(SecondsForAChange(at, colours, [] { return true; }));
    // The exact result is let in before the next change, as a user's pause would.
    benchmark::DoNotOptimize(at.dialog.Result());
    QTest::qWait(1);
  }
}
BENCHMARK(BM_SketchPainted)->Arg(150)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExactPainted(benchmark::State& state) {
  DialogAt at(static_cast<int>(state.range(0)));
  int colours = 24;
  for (auto _ : state)
    state.SetIterationTime(SecondsForAChange(at, colours, [&at] { return !at.dialog.PreviewPending(); }));
}
BENCHMARK(BM_ExactPainted)->Arg(150)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareReduction(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const kanvik::Picture picture = PhotoLike(side, side);
  kanvik::IntakeSettings settings;
  settings.colours = 24;
  for (auto _ : state) {
    settings.colours = settings.colours == 24 ? 23 : 24;
    benchmark::DoNotOptimize(kanvik::ReduceForIntake(picture, settings));
  }
}
BENCHMARK(BM_BareReduction)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_SizeSketchPainted(benchmark::State& state) {
  kanvik::PhotoDialog dialog(kanvik::IntakePicture(PhotoLike(4000, 3000)), kanvik::PhotoSettings{});
  Show(dialog);
  int width = 150;
  for (auto _ : state) {
    width = width == 150 ? 151 : 150;
    QElapsedTimer since;
    since.start();
    dialog.WidthEdit->setValue(width);
    state.SetIterationTime(SecondsUntilPainted(dialog, since, [] { return true; }));
    benchmark::DoNotOptimize(dialog.Result());
    QTest::qWait(1);
  }
}
BENCHMARK(BM_SizeSketchPainted)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LongestStall(benchmark::State& state) {
  constexpr int kChanges = 30;
  DialogAt at(static_cast<int>(state.range(0)));
  double longest = 0;
  for (auto _ : state) {
    // A timer that fires whenever the thread is free measures each stretch it was not.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed();
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      longest = std::max(longest, static_cast<double>(now - lastTick) * 1e-6);
      lastTick = now;
    });
    heartbeat.start(0);
    for (int change = 0; change < kChanges; ++change) {
      at.dialog.ColoursEdit->setValue(change % 2 == 0 ? 23 : 24);
      QTest::qWait(16);
    }
    heartbeat.stop();
    benchmark::DoNotOptimize(at.dialog.Result());
  }
  state.counters["longest_stall_ms"] = longest;
}
BENCHMARK(BM_LongestStall)->Arg(150)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FirstPreview(benchmark::State& state) {
  const kanvik::Picture photo = PhotoLike(4000, 3000);
  for (auto _ : state) {
    const kanvik::PhotoDialog dialog(kanvik::IntakePicture(photo), kanvik::PhotoSettings{});
    benchmark::DoNotOptimize(dialog.ChosenSize());
  }
}
BENCHMARK(BM_FirstPreview)->Unit(benchmark::kMillisecond);

}  // namespace
