/*
 * Takes an Engine through open, swap and outline calls and checks what each leaves in the model,
 * the two images, the symbol assignment and the recorded frame lines. Opening and swapping redraw
 * the scheme and so drop the outlines, while the assignment outlives a new picture. An outline
 * pass starts from a redrawn scheme and records the lines it adds. The two-stripe picture keeps
 * the expected numbers easy to work out, and one test compares recorded lines with pixels on
 * random pictures.
 */
#include <gtest/gtest.h>

#include <random>

#include "scheme/engine.h"
#include "scheme/scheme_image.h"
#include "test_pictures.h"

namespace kanvik {
namespace {

constexpr Colour kRed = MakeColour(200, 10, 20);
constexpr Colour kGreen = MakeColour(10, 200, 20);

// At 6 x 4 this is two areas of 3 x 4 = 12 cells: both are framed at threshold 5 and neither at
// 30.
Picture Stripes(int width, int height) {
  return test::MakePicture(width, height, [](int x, int) { return x < 3 ? kRed : kGreen; });
}

TEST(Engine, StartsWithNothingDrawn) {
  const Engine engine;
  EXPECT_FALSE(engine.PictureOpened());
  EXPECT_FALSE(engine.HasScheme());
  EXPECT_FALSE(engine.HasTable());
  EXPECT_EQ(engine.DragSource(), -1);
}

TEST(Engine, OpenBuildsModelSchemeAndTable) {
  Engine engine;
  std::vector<Cursor> cursors;
  engine.SetCursorHandler([&](Cursor c) { cursors.push_back(c); });
  const OpenSummary summary = engine.Open(Stripes(6, 4));
  EXPECT_EQ(summary.width, 6);
  EXPECT_EQ(summary.height, 4);
  EXPECT_EQ(summary.colours, 2);
  EXPECT_TRUE(engine.PictureOpened());
  // Each cell takes 11 pixels: 6 x 11 = 66 across and 4 x 11 = 44 down.
  EXPECT_EQ(engine.SchemeImage().Width(), 66);
  EXPECT_EQ(engine.SchemeImage().Height(), 44);
  EXPECT_EQ(engine.TableImage().Pixel(40, 10), kGreen);
  EXPECT_EQ(cursors, (std::vector<Cursor>{Cursor::Hourglass, Cursor::Default}));
}

TEST(Engine, RefusedPicturesChangeNothing) {
  Engine engine;
  engine.Open(Stripes(6, 4));
  // After the swap the scheme differs from a freshly opened one, so a refused picture that reset
  // and redrew the symbols would show.
  engine.SwapSymbols(1, 9);
  const MonoImage scheme = engine.SchemeImage();
  const ColourImage table = engine.TableImage();
  const Picture tooMany = test::MakePicture(33, 1, [](int x, int) { return static_cast<Colour>(x); });
  const Picture tooWide = test::MakePicture(501, 1, [](int, int) { return kRed; });
  EXPECT_THROW(engine.Open(tooMany), TooManyColoursError);
  EXPECT_THROW(engine.Open(tooWide), OverLimitError);
  EXPECT_EQ(engine.SchemeImage(), scheme);
  EXPECT_EQ(engine.TableImage(), table);
  EXPECT_EQ(engine.SourcePicture().width, 6);
  EXPECT_EQ(engine.Model().lastColumn, 5);
}

TEST(Engine, EmptyPictureGivesNoSchemePixelsAndThirtyTwoBlackEntries) {
  Engine engine;
  // A picture is opened first so that the empty one has something to clear.
  engine.Open(Stripes(6, 4));
  engine.Open(Picture{});
  EXPECT_TRUE(engine.PictureOpened());
  EXPECT_EQ(engine.Model().lastColumn, -1);
  EXPECT_EQ(engine.Model().lastRow, -1);
  EXPECT_TRUE(engine.SchemeImage().Empty());
  for (int i = 0; i < kPaletteSize; ++i) {
    const StoredRect& cell = engine.Cells()[static_cast<std::size_t>(i)];
    // Samples the row after bottom, held at 0 because the image has no negative rows.
    EXPECT_EQ(engine.TableImage().Pixel(cell.left, cell.bottom + 1 < 0 ? 0 : cell.bottom + 1), kBlack) << i;
  }
  // Threshold 0 would count even a single cell, so the result 0 means that there are no areas.
  EXPECT_EQ(engine.OutlinePass(0), 0);
}

TEST(Engine, AssignmentSurvivesANewPictureAndASwapErasesOutlines) {
  Engine engine;
  engine.Open(Stripes(6, 4));
  const MonoImage plain = engine.SchemeImage();
  EXPECT_EQ(engine.OutlinePass(5), 2);
  const MonoImage outlined = engine.SchemeImage();
  EXPECT_NE(outlined, plain);
  EXPECT_EQ(engine.OutlinePass(5), 2);
  EXPECT_EQ(engine.SchemeImage(), outlined) << "the same pass twice gives the same image";

  // Two equal swaps cancel out, so the symbols are back in place and only leftover outlines could
  // make the images differ.
  engine.SwapSymbols(0, 3);
  engine.SwapSymbols(0, 3);
  EXPECT_EQ(engine.SchemeImage(), plain) << "a swap redraws the scheme without outlines";

  engine.SwapSymbols(0, 7);
  engine.Open(Stripes(6, 4));
  EXPECT_EQ(engine.Symbols().SymbolNumber(0), 7);
}

TEST(Engine, OutlinePassReportsEachFramedAreaWithTheHourglassAroundIt) {
  Engine engine;
  engine.Open(Stripes(6, 4));
  std::vector<std::string> events;
  engine.SetCursorHandler([&](Cursor c) { events.emplace_back(c == Cursor::Hourglass ? "wait" : "default"); });
  // The first area changes only its cells in column 2, which start at x = 2 x 11 = 22 and are 12
  // pixels wide. The fourth row would reach 3 x 11 + 12 = 45, cut to the scheme's height of 44.
  const int framed = engine.OutlinePass(5, [&](const Rect& rect) {
    events.push_back("framed " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                     std::to_string(rect.width) + "x" + std::to_string(rect.height));
  });
  EXPECT_EQ(framed, 2);
  // The redraw, then each area framed: the first draws the line between the two areas, which
  // leaves the second nothing to change.
  EXPECT_EQ(events, (std::vector<std::string>{"wait", "default", "wait", "default", "framed 22,0 12x44", "wait",
                                              "default", "framed 0,0 0x0"}));
}

// True when the scheme's line along one cell edge is solid over the 10 pixels between the
// corners (the dotted square leaves gaps there, a frame piece none).
bool SolidEdge(const MonoImage& scheme, int x, int y, std::uint8_t side) {
  // Offsets 0 and 11 are corners, where crossing lines can put black whether or not this edge is
  // framed. A dotted edge already fails at offset 1.
  for (int i = 1; i <= 10; ++i) {
    const int px = kCellPitch * x + (side == FrameLines::kLeft ? 0 : i);
    const int py = kCellPitch * y + (side == FrameLines::kLeft ? i : 0);
    if (scheme.IsWhite(px, py)) return false;
  }
  return true;
}

TEST(Engine, FramesNameExactlyTheSolidLinesOfTheLastPass) {
  std::mt19937 random(7);
  for (int round = 0; round < 30; ++round) {
    const int width = 2 + static_cast<int>(random() % 40);
    const int height = 2 + static_cast<int>(random() % 30);
    const unsigned colours = 1 + random() % 4;
    Colour current = 0;
    Engine engine;
    engine.Open(test::MakePicture(width, height, [&](int, int) {
      // Keeping the colour about two times in three or more makes runs, and so areas on both sides
      // of the threshold.
      if (random() % 3 == 0) current = static_cast<Colour>(random() % colours);
      return current;
    }));
    engine.OutlinePass(static_cast<int>(random() % 10));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (const std::uint8_t side : {FrameLines::kLeft, FrameLines::kTop}) {
          // The picture's own border is not recorded. An inner edge is stored once, as the left or
          // top side of the cell after it, so these two sides are enough for all four.
          const bool inside = side == FrameLines::kLeft ? x > 0 : y > 0;
          EXPECT_EQ(engine.Frames().Has(x, y, side), inside && SolidEdge(engine.SchemeImage(), x, y, side))
              << "round " << round << " cell " << x << "," << y << " side " << int{side};
        }
  }
}

TEST(Engine, FramesGoWithEveryRedraw) {
  Engine engine;
  engine.Open(Stripes(6, 4));
  EXPECT_TRUE(engine.Frames().Empty());
  engine.OutlinePass(5);
  // The stripes meet between columns 2 and 3, which is the left side of column 3.
  EXPECT_TRUE(engine.Frames().Has(3, 1, FrameLines::kLeft));
  EXPECT_FALSE(engine.Frames().Has(6, 1, FrameLines::kLeft)) << "outside the grid";
  engine.SwapSymbols(0, 3);
  EXPECT_TRUE(engine.Frames().Empty());
  engine.OutlinePass(5);
  engine.Open(Stripes(6, 4));
  EXPECT_TRUE(engine.Frames().Empty());
  engine.OutlinePass(30);
  EXPECT_FALSE(engine.Frames().Has(3, 1, FrameLines::kLeft)) << "a pass that frames nothing";
}

}  // namespace
}  // namespace kanvik
