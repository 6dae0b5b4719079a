/*
 * Checks the pixel-level building blocks on small images: one-bit images and their blits, the
 * splitting of an area into rectangles of equal key, and colour images filled by rectangle or by
 * glyph. Expected results come from three sources: character pictures turned into images by
 * FromArt, exact bytes or rectangles, and a second way of drawing the same thing. The randomised
 * tests paint one image by each route and compare the whole images, so a stray pixel anywhere
 * counts as a failure. In the character pictures '.' is white and '#' is black.
 */
#include <gtest/gtest.h>

#include <random>

#include "raster/colour_image.h"
#include "raster/mono_image.h"
#include "support/ascii_image.h"

namespace kanvik {
namespace {

// The first row fixes the width, so the art needs at least one row and no row may be shorter than
// the first. Any character other than '.' becomes black.
MonoImage FromArt(const std::vector<std::string>& art) {
  MonoImage image(static_cast<int>(art[0].size()), static_cast<int>(art.size()));
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.');
  return image;
}

TEST(MonoImage, RowsAreStoredAsABmpStoresThem) {
  MonoImage image(33, 2);
  // 33 pixels need 5 bytes, and rows are padded to a multiple of 4 bytes, which makes 8.
  EXPECT_EQ(image.Stride(), 8U);
  image.SetPixel(0, 1, false);
  image.SetPixel(9, 1, false);
  // A new image is white, with its pixel bits set, and the leftmost pixel is the top bit of its
  // byte. Blackening pixel 0 therefore turns 0xFF into 0x7F, and pixel 9, the second bit of byte
  // 1, leaves 0xBF.
  EXPECT_EQ(image.Row(1)[0], 0x7F);
  EXPECT_EQ(image.Row(1)[1], 0xBF);
  EXPECT_EQ(image.Row(1)[4], 0x80) << "pixel 32 is the top bit of byte 4";
  EXPECT_EQ(image.Row(1)[5], 0x00) << "padding bits stay 0";
}

TEST(MonoImage, BlitsCopyOrAndAndClipAtEveryEdge) {
  const MonoImage glyph = FromArt({"#.#", "..#"});
  struct Case {
    const char* name;
    int x, y;
    RasterOp op;
    std::vector<std::string> expected;
  };
  // The target starts all black, so Copy shows up by the white it brings, while And can't whiten
  // anything and leaves the target as it was. At (-1, -1) just the glyph's lower right ".#" lands
  // inside, at the start of row 0; at (2, 3) just its upper left "#." does, at the end of row 3.
  const std::vector<Case> cases = {
      {"copy inside", 1, 1, RasterOp::Copy, {"####", "##.#", "#..#", "####"}},
      {"and inside", 1, 1, RasterOp::And, {"####", "####", "####", "####"}},
      {"copy clipped left and top", -1, -1, RasterOp::Copy, {".###", "####", "####", "####"}},
      {"copy clipped right and bottom", 2, 3, RasterOp::Copy, {"####", "####", "####", "###."}},
      {"wholly outside", 4, 0, RasterOp::Copy, {"####", "####", "####", "####"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonoImage target = FromArt({"####", "####", "####", "####"});
    Blit(target, c.x, c.y, glyph, c.op);
    EXPECT_TRUE(test::MatchesArt(target, 0, 0, c.expected));
  }
}

// Blackening a rectangle is ANDing an all-ink block there: clipped at every edge, padding kept.
TEST(MonoImage, BlackenDrawsWhatAnAndBlitOfInkDraws) {
  std::mt19937 random(5);
  for (int i = 0; i < 400; ++i) {
    const int width = 1 + static_cast<int>(random() % 30);
    const int height = 1 + static_cast<int>(random() % 12);
    MonoImage ink(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ink.SetPixel(x, y, false);
    MonoImage byBlit(45, 20);
    for (int y = 0; y < byBlit.Height(); ++y)
      for (int x = 0; x < byBlit.Width(); ++x) byBlit.SetPixel(x, y, random() % 2 == 0);
    MonoImage byBlacken = byBlit;
    // The casts come before the subtraction so that negative positions don't wrap as unsigned
    // values. x runs from -20 to 49 and y from -12 to 23 over a 45 x 20 image, so rectangles can
    // cross each edge or miss the image altogether.
    const int x = static_cast<int>(random() % 70) - 20;
    const int y = static_cast<int>(random() % 36) - 12;
    Blit(byBlit, x, y, ink, RasterOp::And);
    Blacken(byBlacken, {x, y, width, height});
    ASSERT_EQ(byBlacken, byBlit) << width << " x " << height << " at (" << x << ", " << y << ")";
  }
}

// A run joins the rectangle above only when it starts at the same column with the same width
// and key; a wider, narrower or shifted run starts a rectangle of its own.
TEST(RunRects, MergeOnlyRunsThatRepeatTheRunAbove) {
  const std::vector<std::string> art = {
      "aab.",
      "aab.",
      "aaab",
      ".aab",
  };
  const auto keyAt = [&](int x, int y) {
    const char c = art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    // A key of -1 marks a cell that belongs to no rectangle.
    return c == '.' ? -1 : c - 'a';
  };
  // Rectangles come in the order in which their first runs are met, row by row from the left. The
  // "aa" of row 1 repeats row 0 and gives height 2; the "aaa" of row 2 is wider and starts anew;
  // the "b" at column 3 repeats from row 2 to row 3 and merges.
  const std::vector<KeyedRect> expected = {
      {0, {0, 0, 2, 2}}, {1, {2, 0, 1, 2}}, {0, {0, 2, 3, 1}}, {1, {3, 2, 1, 2}}, {0, {1, 3, 2, 1}},
  };
  EXPECT_EQ(RunRects({0, 0, 4, 4}, keyAt), expected);
  // A part of the area keeps the area's own coordinates.
  const std::vector<KeyedRect> lowerRight = {{0, {1, 2, 2, 2}}, {1, {3, 2, 1, 2}}};
  EXPECT_EQ(RunRects({1, 2, 3, 2}, keyAt), lowerRight);
  EXPECT_TRUE(RunRects({0, 0, 0, 4}, keyAt).empty());
}

TEST(RunRects, InkRectsCoverEachBlackPixelOnce) {
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    MonoImage image(1 + static_cast<int>(random() % 30), 1 + static_cast<int>(random() % 20));
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, random() % 3 == 0);
    MonoImage drawn(image.Width(), image.Height());
    int covered = 0;
    for (const Rect& r : InkRects(image))
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
          // Checking for white before painting catches overlaps; the comparison after the loops
          // catches black pixels left out and white ones wrongly covered.
          ASSERT_TRUE(drawn.IsWhite(x, y)) << "covered twice at " << x << "," << y;
          drawn.SetPixel(x, y, false);
          ++covered;
        }
    EXPECT_EQ(drawn, image);
    EXPECT_GT(covered, 0);
  }
}

TEST(ColourImage, StoredRectanglesFillFromBottomPlusOneToTop) {
  struct Case {
    StoredRect rect;
    int firstRow, lastRow;
  };
  // The fourth value is the edge left out, whichever side of the second it lies on: 4 and 1 fill
  // rows 2 to 4, while 1 and 4 fill rows 1 to 3. With 2 and -5 the fill is cut at row 0. The right
  // column is left out too, so 1 and 3 fill columns 1 and 2.
  for (const Case c : {Case{{1, 4, 3, 1}, 2, 4}, Case{{1, 1, 3, 4}, 1, 3}, Case{{1, 2, 3, -5}, 0, 2}}) {
    ColourImage image(5, 6);
    FillRect(image, c.rect, kBlack);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool filled = x >= 1 && x <= 2 && y >= c.firstRow && y <= c.lastRow;
        EXPECT_EQ(image.Pixel(x, y), filled ? kBlack : kWhite) << "(" << x << ", " << y << ")";
      }
  }
}

TEST(ColourImage, GlyphCopyReplacesPixelsWithInkAndPaper) {
  ColourImage image(4, 3);
  FillRect(image, {0, 0, 4, 3}, MakeColour(1, 2, 3));
  // The glyph is 3 pixels wide but starts at column 2 of 4, so its last column falls outside and
  // must be clipped. Its white pixels overwrite the background as paper instead of letting it show
  // through.
  CopyGlyph(image, 2, 1, FromArt({"#.#", ".#."}));
  EXPECT_EQ(image.Pixel(2, 1), kBlack);
  EXPECT_EQ(image.Pixel(3, 1), kWhite);
  EXPECT_EQ(image.Pixel(2, 2), kWhite);
  EXPECT_EQ(image.Pixel(1, 1), MakeColour(1, 2, 3));
  EXPECT_EQ(image.Words()[0], 0xFF010203U) << "words are 0xFFRRGGBB for display";
}

}  // namespace
}  // namespace kanvik
