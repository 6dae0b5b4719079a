/*
 * Checks the key table of 32 entries, laid out as two bands of 16 blocks: where the blocks lie,
 * which one a point hits, what is drawn, and how a drag swaps two symbols. The first two tests use
 * LayOutTable and EntryAt alone; the rest go through Engine. There PressTable picks up the entry
 * under the pointer, and ReleaseTable swaps it with the entry it ends on and redraws both table
 * and scheme. The pointer positions in the drag tests rest on the block edges checked first, so a
 * change of layout moves them as well.
 */
#include <gtest/gtest.h>

#include "scheme/engine.h"
#include "scheme/key_table.h"
#include "test_pictures.h"

namespace kanvik {
namespace {

// The three differ from each other and from black and white, so a probed pixel tells which block
// it belongs to.
constexpr Colour kRed = MakeColour(200, 10, 20);
constexpr Colour kGreen = MakeColour(10, 200, 20);
constexpr Colour kBlue = MakeColour(10, 20, 200);

TEST(KeyTable, LayoutStoresTheVerticalPairReversed) {
  const TableCells cells = LayOutTable();
  struct Case {
    int entry;
    StoredRect rect;
  };
  // Blocks are 25 apart, so entry 5 starts at 12 + 5 * 25 = 137 and entry 15 at 387. Entry 16
  // starts again at 12, 80 lower. In each rectangle top is greater than bottom.
  for (const Case c : {Case{0, {12, 40, 37, -10}}, Case{15, {387, 40, 412, -10}}, Case{16, {12, 120, 37, 70}},
                       Case{31, {387, 120, 412, 70}}, Case{5, {137, 40, 162, -10}}}) {
    SCOPED_TRACE(c.entry);
    const StoredRect& r = cells[static_cast<std::size_t>(c.entry)];
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
  }
}

TEST(KeyTable, HitBoundariesAreStrictOnAllFourSides) {
  const TableCells cells = LayOutTable();
  struct Case {
    int x;
    int y;
    int entry;
  };
  // Block 0 spans 12 to 37 and -10 to 40, and its edges hit nothing: x from 13 to 36 and y from -9
  // to 39 count. Column 37, shared with block 1, belongs to neither.
  const std::vector<Case> cases = {
      {12, 20, -1}, {13, 20, 0},   {36, 20, 0},   {37, 20, -1},  {38, 20, 1},   {13, 39, 0},  {13, 40, -1},
      {13, -9, 0},  {13, -10, -1}, {13, 41, -1},  {13, 70, -1},  {13, 71, 16},  {13, 119, 16}, {13, 120, -1},
      {411, 20, 15}, {412, 20, -1}, {411, 100, 31}, {212, 100, -1}, {213, 100, 24}, {200, 128, -1}, {-5, -5, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryAt(cells, c.x, c.y), c.entry) << "(" << c.x << ", " << c.y << ")";
}

TEST(KeyTable, EntriesShowTheirColourAndSymbolOnAWhiteSquare) {
  Engine engine;
  engine.Open(test::PictureFromArt({"abc"}, {kRed, kGreen, kBlue}));
  const ColourImage& table = engine.TableImage();
  ASSERT_EQ(table.Width(), 420);
  ASSERT_EQ(table.Height(), 129);
  struct Probe {
    int x;
    int y;
    Colour colour;
    const char* what;
  };
  // Drawing reaches further than hitting: column 12 and row 40 are painted in block 0's colour
  // though a press there finds no entry. Each symbol square starts 5 right of its block's left
  // edge, 17 for entry 0 and 42 for entry 1.
  const std::vector<Probe> probes = {
      {12, 0, kRed, "block 0, first column, top row"},
      {36, 40, kRed, "block 0, last column, last row"},
      {12, 41, kWhite, "gap between the bands"},
      {37, 0, kGreen, "block 1 begins where block 0 ends"},
      {62, 30, kBlue, "block 2"},
      {87, 30, kBlack, "entries past the picture's colours are black"},
      {12, 71, kBlack, "lower band, first row"},
      {36, 120, kBlack, "lower band, last row"},
      {12, 121, kWhite, "below the lower band"},
      {11, 10, kWhite, "left margin"},
      {412, 10, kWhite, "right margin"},
      {17, 15, kWhite, "entry 0's square holds the empty glyph"},
      {26, 24, kWhite, "entry 0's square, last pixel"},
      {42 + 4, 15 + 4, kBlack, "entry 1's centre dot (K1)"},
      {42, 15, kWhite, "entry 1's square paper"},
  };
  for (const Probe& p : probes) EXPECT_EQ(table.Pixel(p.x, p.y), p.colour) << p.what;
}

TEST(KeyTable, DragSwapsTheSymbolsOfTwoEntries) {
  Engine engine;
  std::vector<Cursor> cursors;
  engine.SetCursorHandler([&](Cursor c) { cursors.push_back(c); });
  engine.Open(test::PictureFromArt({"abc"}, {kRed, kGreen, kBlue}));
  const ColourImage tableBefore = engine.TableImage();
  const MonoImage schemeBefore = engine.SchemeImage();

  // Drops what was reported up to here, so that the press alone accounts for the Drag cursor.
  cursors.clear();
  engine.PressTable(70, 20);  // entry 2
  EXPECT_EQ(engine.DragSource(), 2);
  EXPECT_EQ(cursors, std::vector<Cursor>{Cursor::Drag});
  EXPECT_TRUE(engine.ReleaseTable(20, 100));  // entry 16
  EXPECT_EQ(engine.DragSource(), -1);
  EXPECT_EQ(engine.Symbols().SymbolNumber(2), 16);
  EXPECT_EQ(engine.Symbols().SymbolNumber(16), 2);
  ASSERT_FALSE(cursors.empty());
  EXPECT_EQ(cursors.back(), Cursor::Default);
  EXPECT_NE(engine.SchemeImage(), schemeBefore);

  // The same drag the other way round undoes the swap, and both images must match the copies taken
  // before it.
  engine.PressTable(20, 100);
  EXPECT_TRUE(engine.ReleaseTable(70, 20));
  EXPECT_EQ(engine.TableImage(), tableBefore);
  EXPECT_EQ(engine.SchemeImage(), schemeBefore);
}

TEST(KeyTable, ReleasesThatSwapNothingStillEndThePickUp) {
  struct Case {
    const char* name;
    int pressX, pressY, releaseX, releaseY;
    bool swapped;
    int secondEntry;
  };
  const std::vector<Case> cases = {
      {"same entry", 20, 20, 30, 30, false, 0},
      {"outside every entry", 20, 20, 12, 20, false, 0},
      {"press outside every entry", 12, 20, 45, 20, false, 0},
      // With the button held the release comes wherever the pointer is, even above the image.
      {"above the image over another entry", 20, 20, 45, -5, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.Open(test::PictureFromArt({"ab"}, {kRed, kGreen}));
    std::vector<Cursor> cursors;
    // Set after Open, so the list holds only what the press and the release report.
    engine.SetCursorHandler([&](Cursor cursor) { cursors.push_back(cursor); });
    engine.PressTable(c.pressX, c.pressY);
    EXPECT_EQ(engine.ReleaseTable(c.releaseX, c.releaseY), c.swapped);
    EXPECT_EQ(engine.DragSource(), -1);
    ASSERT_FALSE(cursors.empty());
    EXPECT_EQ(cursors.back(), Cursor::Default);
    EXPECT_EQ(engine.Symbols().SymbolNumber(0), c.swapped ? c.secondEntry : 0);
  }
}

// The table does not exist until the swap draws it; with no picture there are no colours, and the
// blocks come out black.
TEST(KeyTable, SwapBeforeAnyPictureDrawsAllBlackEntries) {
  Engine engine;
  EXPECT_FALSE(engine.HasTable());
  engine.PressTable(20, 20);
  EXPECT_TRUE(engine.ReleaseTable(45, 20));
  ASSERT_TRUE(engine.HasTable());
  EXPECT_EQ(engine.TableImage().Pixel(12, 0), kBlack);
  EXPECT_EQ(engine.TableImage().Pixel(36, 120), kBlack);
  EXPECT_EQ(engine.TableImage().Pixel(0, 0), kWhite);
  EXPECT_EQ(engine.Symbols().SymbolNumber(0), 1);
}

}  // namespace
}  // namespace kanvik
