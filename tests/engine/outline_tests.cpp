#include <gtest/gtest.h>

#include "scheme/outline.h"
#include "scheme/scheme_image.h"
#include "test_pictures.h"

namespace kanvik {
namespace {

// A model with its freshly drawn scheme, and one outline pass over it.
struct Outlined {
  explicit Outlined(const std::vector<std::string>& art) {
    std::vector<Colour> colours;
    colours.reserve(26);
    for (int i = 0; i < 26; ++i) colours.push_back(MakeColour(static_cast<std::uint8_t>(i * 9), 50, 100));
    BuildPaletteAndGrid(test::PictureFromArt(art, colours), model);
    plain = MakeSchemeImage(model);
    DrawScheme(model, glyphs, plain);
    scheme = plain;
  }

  int Pass(int threshold) {
    changed.clear();
    Outliner::Hooks hooks;
    hooks.framed = [this](const PixelRect& rect) { changed.push_back(rect); };
    return outliner.FrameAreas(model, glyphs, scheme, threshold, hooks);
  }

  // True when every pixel that differs from the plain scheme lies in a reported rectangle.
  bool ChangesAreReported() const {
    for (int y = 0; y < scheme.Height(); ++y)
      for (int x = 0; x < scheme.Width(); ++x) {
        if (scheme.IsWhite(x, y) == plain.IsWhite(x, y)) continue;
        bool inside = false;
        for (const PixelRect& r : changed) inside |= x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
        if (!inside) return false;
      }
    return true;
  }

  GlyphSet glyphs;
  PictureModel model;
  Outliner outliner;
  MonoImage plain;
  MonoImage scheme;
  std::vector<PixelRect> changed;
};

// The plain scheme with solid lines added.
MonoImage WithLines(MonoImage image, const std::vector<PixelRect>& lines) {
  for (const PixelRect& line : lines)
    for (int y = line.y; y < line.y + line.height; ++y)
      for (int x = line.x; x < line.x + line.width; ++x)
        if (x < image.Width() && y < image.Height()) image.SetPixel(x, y, false);
  return image;
}

TEST(Outline, FramesTheSidesAnAreaSharesWithOtherCellsButNotThePictureBorder) {
  Outlined o({"aaa", "aba", "aaa"});
  EXPECT_EQ(o.Pass(5), 1);  // the ring of 8; the single centre cell is below the threshold
  // The ring's four inner sides close a solid square around the centre cell.
  EXPECT_EQ(o.scheme, WithLines(o.plain, {{11, 11, 12, 1}, {11, 22, 12, 1}, {11, 11, 1, 12}, {22, 11, 1, 12}}));
  EXPECT_TRUE(o.ChangesAreReported());
}

TEST(Outline, ThresholdIsStrict) {
  // A bar of six 'b' cells in a field of 24 'a' cells.
  const std::vector<std::string> art = {"aaaaaa", "abbbbb", "aaaaab", "aaaaaa", "aaaaaa"};
  struct Case {
    int threshold;
    int framed;
  };
  for (const Case c : {Case{5, 2}, Case{6, 1}, Case{23, 1}, Case{24, 0}}) {
    SCOPED_TRACE(c.threshold);
    Outlined o(art);
    EXPECT_EQ(o.Pass(c.threshold), c.framed);
    EXPECT_TRUE(o.ChangesAreReported());
  }
}

TEST(Outline, AreasWhollyInTheOutermostRowsAndColumnsAreFramedToo) {
  struct Case {
    const char* name;
    std::vector<std::string> art;
    std::vector<PixelRect> lines;
  };
  const std::vector<Case> cases = {
      // The top row: framed along its lower side only (the rest is the picture's border).
      {"top row", {"bbbbbbb", "aaaaaaa", "aaaaaaa"}, {{0, 11, 77, 1}}},
      // The right column of a 3-wide picture.
      {"right column", {"aab", "aab", "aab", "aab", "aab", "aab", "aab"}, {{22, 0, 1, 77}}},
      // A 2-row picture has no inner row, yet its areas are counted.
      {"two rows", {"bbbbbbaa", "aaaaaaaa"}, {{0, 11, 67, 1}, {66, 0, 1, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outlined o(c.art);
    // Threshold 5 frames the 6- and 7-cell 'b' areas and any 'a' area bigger than 5;
    // the 'a' areas add only the same shared lines.
    o.Pass(5);
    EXPECT_EQ(o.scheme, WithLines(o.plain, c.lines));
  }
}

TEST(Outline, OneColourPictureIsOneAreaFramedOnNoSide) {
  Outlined o({"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"});
  EXPECT_EQ(o.Pass(20), 1);
  EXPECT_EQ(o.scheme, o.plain);
}

TEST(Outline, NeighbouringAreasShareOneLine) {
  Outlined o({"aaabbb", "aaabbb", "aaabbb"});
  EXPECT_EQ(o.Pass(5), 2);
  EXPECT_EQ(o.scheme, WithLines(o.plain, {{33, 0, 1, 33}}));
}

TEST(Outline, DiagonalCellsAreNotConnected) {
  Outlined o({"ab", "ba"});
  const PictureModel before = o.model;
  EXPECT_EQ(o.Pass(0), 4);
  EXPECT_EQ(o.model.grid, before.grid) << "the pass must leave no flags behind";
}

TEST(Outline, WholePictureAreasAndCheckerboardsUseNoCallStack) {
  const Picture oneArea = test::MakePicture(500, 500, [](int, int) { return kWhite; });
  const Picture checkerboard = test::MakePicture(500, 500, [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; });
  GlyphSet glyphs;
  Outliner outliner;
  for (const Picture* picture : {&oneArea, &checkerboard}) {
    PictureModel model;
    BuildPaletteAndGrid(*picture, model);
    EXPECT_EQ(outliner.CountRegion(model, model.grid.At(250, 250), 250, 250), picture == &oneArea ? 250000 : 1);
    outliner.RetireRegion(model);
    ClearFlags(model);
    MonoImage scheme = MakeSchemeImage(model);
    DrawScheme(model, glyphs, scheme);
    EXPECT_EQ(outliner.FrameAreas(model, glyphs, scheme, 0, {}), picture == &oneArea ? 1 : 250000);
  }
}

TEST(Outline, CountRegionOutsideTheGridOrOnAnotherColourCountsNothing) {
  Outlined o({"aab", "abb"});
  EXPECT_EQ(o.outliner.CountRegion(o.model, 0, -1, 0), 0);
  EXPECT_EQ(o.outliner.CountRegion(o.model, 0, 3, 0), 0);
  EXPECT_EQ(o.outliner.CountRegion(o.model, 0, 0, 2), 0);
  EXPECT_EQ(o.outliner.CountRegion(o.model, 0, 2, 0), 0);
  EXPECT_EQ(o.outliner.CountRegion(o.model, 0, 1, 0), 3);
  EXPECT_EQ(o.model.grid.At(0, 1), kRegionFlag);
  o.outliner.RetireRegion(o.model);
  EXPECT_EQ(o.model.grid.At(0, 1), kVisitedFlag);
  EXPECT_EQ(o.model.grid.At(2, 0), 1);
}

}  // namespace
}  // namespace kanvik
