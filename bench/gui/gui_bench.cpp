// kanvik-gui-bench: what the user waits for in the window, painting included.
//   open: from the open dialog's accept to the scheme and table painted, 500 x 500, 32 colours
//   swap: one drag between two table entries, with the scheme and table redrawn and repainted
//   outline: a pass over 500 x 500 cells of 3 x 3 blocks at threshold 5, with the repaint
//            after each framed area
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <stdexcept>

#include "app/main_form.h"
#include "app/scheme_view.h"
#include "app/table_view.h"
#include "app/up_down.h"
#include "raster/colour.h"
#include "support/bmp_builder.h"

namespace {

constexpr int kSide = 500;

kanvik::Picture MakePicture(kanvik::Colour (*colourAt)(int x, int y)) {
  kanvik::Picture picture{kSide, kSide, {}};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) picture.pixels.push_back(colourAt(x, y));
  return picture;
}

// Diagonal stripes of 32 colours.
kanvik::Colour Stripes(int x, int y) {
  const int entry = (x + 2 * y) % 32;
  return kanvik::MakeColour(static_cast<std::uint8_t>(8 * entry), static_cast<std::uint8_t>(255 - 8 * entry), 77);
}

// A checkerboard of 3 x 3 blocks in four colours: every block is an area of its own.
kanvik::Colour Blocks(int x, int y) {
  const int block = (x / 3 + y / 3) % 2 + 2 * ((y / 3) % 2);
  return kanvik::MakeColour(static_cast<std::uint8_t>(60 * block), 20, 200);
}

// A shown main window with a picture file of its own.
class Window {
 public:
  explicit Window(kanvik::Colour (*colourAt)(int x, int y)) {
    fileName_ = folder_.filePath(QStringLiteral("picture.bmp"));
    kanvik::test::WriteBytes(QFile::encodeName(fileName_).toStdString(),
                             kanvik::test::Make24BitBmp(MakePicture(colourAt)));
    form_.show();
    if (!QTest::qWaitForWindowExposed(&form_)) throw std::runtime_error("the window was not shown");
  }
  kanvik::TMainForm& Form() { return form_; }
  const QString& FileName() const { return fileName_; }
  void PaintNow() {
    form_.DSTimage->repaint();
    form_.TABimage->repaint();
  }

 private:
  QTemporaryDir folder_;
  QString fileName_;
  kanvik::TMainForm form_;
};

void BM_OpenToPainted(benchmark::State& state) {
  Window window(Stripes);
  for (auto _ : state) {
    window.Form().OpenPictureFile(window.FileName());
    window.PaintNow();
  }
  state.counters["colours"] = 32;
}
BENCHMARK(BM_OpenToPainted)->Unit(benchmark::kMillisecond);

void BM_SwapWithRepaint(benchmark::State& state) {
  Window window(Stripes);
  window.Form().OpenPictureFile(window.FileName());
  window.PaintNow();
  QWindow* handle = window.Form().windowHandle();
  const QPoint entry0 = window.Form().TABimage->mapTo(&window.Form(), QPoint(20, 20));
  const QPoint entry1 = window.Form().TABimage->mapTo(&window.Form(), QPoint(45, 20));
  for (auto _ : state) {
    QTest::mousePress(handle, Qt::LeftButton, {}, entry0);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, entry1);
    window.PaintNow();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SwapWithRepaint)->Unit(benchmark::kMillisecond);

void BM_OutlinePassWithRepaints(benchmark::State& state) {
  Window window(Blocks);
  window.Form().OpenPictureFile(window.FileName());
  // From 20 down to 5.
  for (int i = 0; i < 15; ++i) window.Form().UpDown1->LeftArrow()->click();
  window.PaintNow();
  kanvik::Engine counter;
  counter.Open(MakePicture(Blocks));
  state.counters["areas"] = counter.OutlinePass(5);
  for (auto _ : state) {
    window.Form().PreoButton->click();
    window.PaintNow();
  }
}
BENCHMARK(BM_OutlinePassWithRepaints)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
