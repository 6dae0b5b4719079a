// Dragging one table entry onto another, on the exact pixel boundaries of the entries, with
// the release taken where the pointer is, and the drag cursor for the length of the gesture.
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <cctype>
#include <ostream>

#include "app/scheme_view.h"
#include "app/table_view.h"
#include "form_fixture.h"
#include "support/ascii_image.h"

namespace kanvik::test {
namespace {

// One gesture in table pixels and the pair of entries whose symbols it should exchange. The points
// may lie outside the table, even at negative rows, because some releases are meant to miss it.
struct DragCase {
  const char* what;
  QPoint press;
  QPoint release;
  Qt::MouseButton button;
  int swappedA;  // -1: nothing swapped
  int swappedB;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DragCase. Failures then print the case's sentence rather than its raw bytes.
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.what; }

// The cases pin a grid: entry e of a band covers columns 13 + 25e to 36 + 25e, so entry 0 ends at
// 36, column 37 belongs to nothing and entry 1 starts at 38. The upper band takes rows 0 to 39 and
// the lower one rows 71 to 119, its entries numbered from 16. Thus column 388 is entry 15 at row
// 20 but 31 at row 100. A left release up to 9 rows above the image still counts.
std::vector<DragCase> DragCases() {
  constexpr Qt::MouseButton left = Qt::LeftButton;
  return {
      {"first column of a block picks up nothing", {12, 20}, {38, 20}, left, -1, -1},
      {"second column picks up", {13, 20}, {38, 20}, left, 0, 1},
      {"column where the next block begins belongs to neither", {37, 20}, {13, 20}, left, -1, -1},
      {"drop on the column where the next block begins", {13, 20}, {37, 20}, left, -1, -1},
      {"last column of the upper band", {411, 20}, {13, 20}, left, 15, 0},
      {"right of the last block", {412, 20}, {13, 20}, left, -1, -1},
      {"row 39 is inside", {13, 39}, {38, 39}, left, 0, 1},
      {"row 40 is outside", {13, 40}, {38, 20}, left, -1, -1},
      {"top row of the image is inside", {13, 0}, {63, 0}, left, 0, 2},
      {"lower band from row 71", {13, 71}, {38, 119}, left, 16, 17},
      {"row 70 is in the gap", {13, 70}, {38, 100}, left, -1, -1},
      {"row 120 is below the lower band", {13, 120}, {38, 100}, left, -1, -1},
      {"between the bands", {100, 55}, {38, 20}, left, -1, -1},
      {"across the bands", {63, 20}, {413 - 25, 100}, left, 2, 31},
      {"dropped on itself", {20, 20}, {30, 30}, left, -1, -1},
      {"released 9 pixels above the image", {13, 20}, {38, -9}, left, 0, 1},
      {"released 10 pixels above the image", {13, 20}, {38, -10}, left, -1, -1},
      {"released right of the image", {13, 20}, {430, 20}, left, -1, -1},
      {"right button over the image", {13, 20}, {38, 20}, Qt::RightButton, 0, 1},
      {"right button released above the image", {13, 20}, {38, -9}, Qt::RightButton, -1, -1},
  };
}

// FormTest already brings the GoogleTest fixture base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class TableDragTest : public FormTest, public testing::WithParamInterface<DragCase> {};

TEST_P(TableDragTest, SwapsOnlyWhenPressAndReleaseAreOverTwoEntries) {
  const DragCase& c = GetParam();
  OpenThroughDialog(QStringLiteral(KANVIK_SAMPLES_DIR "/flower.bmp"));
  // Events go to the native window, so Qt picks the widget under the press and keeps sending it
  // the mouse until the release, even when that falls outside the table.
  QWindow* window = Form().windowHandle();
  // The table reaches past the window's right edge; scroll so that the press lands on it.
  if (!Form().rect().contains(Form().TABimage->mapTo(&Form(), c.press)))
    Form().horizontalScrollBar()->setValue(Form().horizontalScrollBar()->maximum());
  // Mapped only after the scroll, which moves the table within the window; a point computed
  // earlier would miss the intended pixel.
  const QPoint press = Form().TABimage->mapTo(&Form(), c.press);
  ASSERT_TRUE(Form().rect().contains(press));
  QTest::mousePress(window, c.button, {}, press);
  const bool pickedUp = TheEngine().DragSource() >= 0;
  // The engine's own hit test is the reference: a press at column 12 must leave no drag source,
  // one at column 13 must set it.
  EXPECT_EQ(pickedUp, TheEngine().EntryAt(c.press.x(), c.press.y()) >= 0);
  // The override cursor belongs to the whole application and is null when none is set, so it must
  // exist exactly while an entry is held.
  EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, pickedUp);
  EXPECT_EQ(Form().CurrentCursor(), pickedUp ? Cursor::Drag : Cursor::Default);

  QTest::mouseRelease(window, c.button, {}, Form().TABimage->mapTo(&Form(), c.release));
  // Every release ends the pick-up and the drag cursor, whether or not it swapped.
  EXPECT_EQ(TheEngine().DragSource(), -1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    // Symbols start out numbered like their entries. For a swap of 0 and 1 the loop expects 1, 0,
    // 2, 3 and so on; with -1 in both fields neither comparison matches, so every entry must keep
    // its own number.
    const int expected = entry == c.swappedA ? c.swappedB : entry == c.swappedB ? c.swappedA : entry;
    EXPECT_EQ(TheEngine().Symbols().SymbolNumber(entry), expected) << "entry " << entry;
  }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, TableDragTest, testing::ValuesIn(DragCases()),
                         [](const testing::TestParamInfo<DragCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so "row
                           // 39 is inside" becomes row_39_is_inside. Names must also be unique, so
                           // two sentences may not differ in punctuation alone.
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

using TableShowTest = FormTest;

TEST_F(TableShowTest, ASwapRedrawsTheSchemeAndTableOnScreen) {
  OpenThroughDialog(QStringLiteral(KANVIK_SAMPLES_DIR "/flower.bmp"));
  const MonoImage before = TheEngine().SchemeImage();
  const QImage tableBefore = Form().TABimage->grab().toImage();
  DragOnTable({13, 20}, {38, 20});
  // Stops here if the drag did nothing, since the image comparisons below would then say little
  // about redrawing.
  ASSERT_EQ(TheEngine().Symbols().SymbolNumber(0), 1);
  EXPECT_FALSE(TheEngine().SchemeImage() == before);
  EXPECT_TRUE(GrabMono(Form().DSTimage) == TheEngine().SchemeImage());
  const QImage tableAfter = Form().TABimage->grab().toImage();
  EXPECT_NE(tableAfter, tableBefore);
  // QImage equality also compares the pixel format, and a grabbed pixmap may come back in another
  // one, hence the conversion.
  EXPECT_EQ(tableAfter.convertToFormat(QImage::Format_RGB32), Form().TABimage->Image());
  // Swapping the pair again restores both.
  DragOnTable({38, 20}, {13, 20});
  EXPECT_TRUE(GrabMono(Form().DSTimage) == before);
  EXPECT_EQ(Form().TABimage->grab().toImage(), tableBefore);
}

TEST_F(TableShowTest, ASwapBeforeAnyPictureDrawsTheStartModelOnABlankScheme) {
  // Column 88 is 13 + 25 * 3, the first column of entry 3, so entry 0 takes symbol 3.
  DragOnTable({13, 20}, {88, 20});
  EXPECT_EQ(TheEngine().Symbols().SymbolNumber(0), 3);
  EXPECT_EQ(Form().DSTimage->size(), QSize(601, 257));
  const MonoImage shown = GrabMono(Form().DSTimage);
  // One cell at the corner: its square and the vertical bar of the symbol now shown for entry 0.
  EXPECT_TRUE(MatchesArt(shown, 0, 0,
                         {
                             "#.#.#.#.#.##....",
                             "................",
                             "#..........#....",
                             ".....#..........",
                             "#....#.....#....",
                             ".....#..........",
                             "#....#.....#....",
                             ".....#..........",
                             "#....#.....#....",
                             "#..........#....",
                             "................",
                             "#.#.#.#.#.##....",
                             "................",
                         }));
  const QImage table = Form().TABimage->grab().toImage();
  // Column 20, row 5 lies inside the block of entry 0.
  EXPECT_EQ(table.pixel(20, 5), qRgb(0, 0, 0));
  // Column 419 is right of the last block, which ends at 411, and row 128 is below the lower band,
  // so this pixel is background.
  EXPECT_EQ(table.pixel(420 - 1, 128), qRgb(255, 255, 255));
  EXPECT_FALSE(Form().PreoButton->isEnabled());
}

}  // namespace
}  // namespace kanvik::test
