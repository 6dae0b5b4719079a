// The scheme and table controls show the engine's own buffers; a paint that comes after an open
// has replaced them and before the window's refresh must show the new ones (the sanitizer build
// catches any read of a buffer the open has freed).
#include <QTest>
#include <algorithm>

#include "app/scheme_view.h"
#include "app/table_view.h"
#include "form_fixture.h"
#include "raster/colour.h"

namespace kanvik::test {
namespace {

Colour Stripes(int x, int) { return x % 2 == 0 ? kWhite : MakeColour(200, 10, 10); }
Colour Checks(int x, int y) { return (x + y) % 3 == 0 ? MakeColour(0, 90, 0) : MakeColour(10, 10, 150); }

// True when the control shows the engine's scheme wherever both reach.
bool ShowsScheme(SchemeView& view, const MonoImage& scheme) {
  const MonoImage shown = GrabMono(&view);
  for (int y = 0; y < std::min(shown.Height(), scheme.Height()); ++y)
    for (int x = 0; x < std::min(shown.Width(), scheme.Width()); ++x)
      if (shown.IsWhite(x, y) != scheme.IsWhite(x, y)) return false;
  return true;
}

// The bytes the control paints from, read here rather than inside Qt, so that the sanitizer
// sees every read.
std::vector<std::uint8_t> BytesShownFrom(const QImage& image) {
  std::vector<std::uint8_t> bytes;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    bytes.insert(bytes.end(), row, row + image.bytesPerLine());
  }
  return bytes;
}

std::vector<std::uint8_t> SchemeBytes(const MonoImage& scheme) {
  return {scheme.Data(), scheme.Data() + scheme.SizeInBytes()};
}

struct ReopenCase {
  const char* what;
  QSize first;
  QSize second;
  bool onScreen;  // painted through the window system rather than grabbed
};

TEST(SchemeView, APaintBetweenAnOpenAndTheRefreshShowsTheNewScheme) {
  const std::vector<ReopenCase> cases = {
      {"larger then smaller, grabbed", {60, 40}, {3, 2}, false},
      {"smaller then larger, grabbed", {3, 2}, {50, 30}, false},
      {"larger then smaller, on screen", {60, 40}, {3, 2}, true},
      {"larger then empty, on screen", {60, 40}, {0, 0}, true},
  };
  for (const ReopenCase& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    SchemeView view(engine);
    engine.Open(MakePicture(c.first.width(), c.first.height(), Stripes));
    view.Refresh();
    if (c.onScreen) {
      view.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kGenerousWaitMs));
    }
    ASSERT_TRUE(ShowsScheme(view, engine.SchemeImage()));

    // The first scheme's buffer is gone; the control still has its size.
    engine.Open(MakePicture(c.second.width(), c.second.height(), Checks));
    if (c.onScreen) view.repaint();
    EXPECT_EQ(BytesShownFrom(view.Image()), SchemeBytes(engine.SchemeImage()));
    EXPECT_TRUE(ShowsScheme(view, engine.SchemeImage()));

    view.Refresh();
    EXPECT_EQ(view.size(), QSize(11 * c.second.width(), 11 * c.second.height()));
  }
}

TEST(TableView, ShowsTheEngineTableAsItIsWhenPainted) {
  Engine engine;
  TableView view(engine);
  EXPECT_TRUE(view.Image().isNull());
  engine.Open(MakePicture(4, 4, Stripes));
  view.Refresh();
  const QImage first = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  engine.Open(MakePicture(4, 4, Checks));
  const QImage second = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_NE(first, second);
  EXPECT_EQ(second, view.Image());
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(view.Image().constBits()), engine.TableImage().Words());
}

}  // namespace
}  // namespace kanvik::test
