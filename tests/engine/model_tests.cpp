/*
 * Checks how a picture becomes a palette of up to 32 colours and a grid of palette indices.
 * BuildPaletteAndGrid fills a model that the caller keeps, so several tests use one model twice: a
 * new picture must replace all of the old one, and a refused one must change nothing. The limits
 * of 32 colours and 500 pixels a side are both inclusive.
 */
#include <gtest/gtest.h>

#include "scheme/picture_model.h"
#include "test_pictures.h"

namespace kanvik {
namespace {

using test::MakePicture;
using test::PictureFromArt;

constexpr Colour kRed = MakeColour(255, 0, 0);
constexpr Colour kGreen = MakeColour(0, 255, 0);
constexpr Colour kBlue = MakeColour(0, 0, 255);

TEST(PictureModel, StartsAsOneCellNamingEntryZero) {
  // A new model is not an empty one: an empty picture gives -1 for both last indices.
  const PictureModel model;
  EXPECT_EQ(model.lastColumn, 0);
  EXPECT_EQ(model.lastRow, 0);
  EXPECT_EQ(model.grid.At(0, 0), 0);
  for (const Colour c : model.palette) EXPECT_EQ(c, kBlack);
}

TEST(PictureModel, ColoursAreNumberedInOrderOfFirstAppearanceFromTheTopLeft) {
  PictureModel model;
  // Black appears late and takes its own index; the trailing black entries capture nothing.
  const int count = BuildPaletteAndGrid(PictureFromArt({"bba", "cab", "acd"}, {kBlack, kRed, kGreen, kBlue}), model);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(model.palette[0], kRed);
  EXPECT_EQ(model.palette[1], kBlack);
  EXPECT_EQ(model.palette[2], kGreen);
  EXPECT_EQ(model.palette[3], kBlue);
  // Entry 1 is black too, so the palette alone does not tell used entries from unused ones; the
  // returned count does.
  for (int i = 4; i < kPaletteSize; ++i) EXPECT_EQ(model.palette[static_cast<std::size_t>(i)], kBlack);
  EXPECT_EQ(model.lastColumn, 2);
  EXPECT_EQ(model.lastRow, 2);
  // Going along the rows meets red, black, green and blue in that order. Going down the columns
  // would meet green second and number it 1.
  const std::uint8_t expected[3][3] = {{0, 0, 1}, {2, 1, 0}, {1, 2, 3}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(model.grid.At(x, y), expected[y][x]) << x << ", " << y;
}

TEST(PictureModel, SmallAndEmptyPictures) {
  struct Case {
    const char* name;
    Picture picture;
    int lastColumn;
    int lastRow;
    int colours;
  };
  const std::vector<Case> cases = {
      {"1 x 1", MakePicture(1, 1, [](int, int) { return kBlue; }), 0, 0, 1},
      {"one colour", MakePicture(7, 3, [](int, int) { return kGreen; }), 6, 2, 1},
      {"empty", Picture{}, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureModel model;
    EXPECT_EQ(BuildPaletteAndGrid(c.picture, model), c.colours);
    EXPECT_EQ(model.lastColumn, c.lastColumn);
    EXPECT_EQ(model.lastRow, c.lastRow);
    for (int y = 0; y <= model.lastRow; ++y)
      for (int x = 0; x <= model.lastColumn; ++x) EXPECT_EQ(model.grid.At(x, y), 0);
    // The empty picture has no first pixel to read.
    EXPECT_EQ(model.palette[0], c.colours ? c.picture.pixels[0] : kBlack);
    for (int i = 1; i < kPaletteSize; ++i) EXPECT_EQ(model.palette[static_cast<std::size_t>(i)], kBlack);
  }
}

// The height is rounded up and surplus pixels repeat the last colour: 32 colours at width 33 give
// one row whose last two pixels are both number 31. The factor 7 keeps the reds distinct within a
// byte, the largest here being 31 x 7 = 217.
Picture DistinctColours(int count, int width) {
  return MakePicture(width, (count + width - 1) / width, [=](int x, int y) {
    const int n = std::min(y * width + x, count - 1);
    return MakeColour(static_cast<std::uint8_t>(n * 7), 1, 2);
  });
}

TEST(PictureModel, ThirtyTwoColoursAreTakenAndAThirtyThirdIsRefusedEvenAsTheLastPixel) {
  PictureModel model;
  EXPECT_EQ(BuildPaletteAndGrid(DistinctColours(32, 8), model), 32);

  const PictureModel before = model;
  Picture tooMany = DistinctColours(32, 33);  // 33 pixels, the last one a 33rd colour
  // The first 32 pixels already use up the palette, so the refusal comes at the very end and still
  // must leave the model as it was.
  tooMany.pixels.back() = kWhite;
  EXPECT_THROW(BuildPaletteAndGrid(tooMany, model), TooManyColoursError);
  EXPECT_EQ(model.grid, before.grid);
  EXPECT_EQ(model.palette, before.palette);
  try {
    BuildPaletteAndGrid(tooMany, model);
  } catch (const TooManyColoursError& error) {
    EXPECT_STREQ(error.what(), "Ваша картинка более 32-х цветов");
  }
}

TEST(PictureModel, PicturesOverFiveHundredPixelsAreRefusedUnchanged) {
  for (const auto& [width, height] : {std::pair{501, 1}, std::pair{1, 501}}) {
    PictureModel model;
    // The model is filled first, so that a refusal which merely cleared it would be noticed.
    BuildPaletteAndGrid(MakePicture(2, 2, [](int x, int) { return x ? kRed : kBlue; }), model);
    const PictureModel before = model;
    try {
      BuildPaletteAndGrid(MakePicture(width, height, [](int, int) { return kRed; }), model);
      ADD_FAILURE() << width << " x " << height << " was taken";
    } catch (const OverLimitError& error) {
      EXPECT_STREQ(error.what(), "Картинка больше 500 x 500 пикселов");
    }
    EXPECT_EQ(model.grid, before.grid);
    EXPECT_EQ(model.palette, before.palette);
  }
  PictureModel model;
  EXPECT_NO_THROW(BuildPaletteAndGrid(MakePicture(500, 500, [](int x, int) { return x % 2 ? kRed : kBlue; }), model));
}

TEST(PictureModel, ASecondPictureLeavesNothingOfTheFirst) {
  PictureModel model;
  // Twenty colours on 5 x 4 cells: entries 2 to 19 must go back to black and the grid must shrink.
  BuildPaletteAndGrid(DistinctColours(20, 5), model);
  BuildPaletteAndGrid(PictureFromArt({"ab"}, {kGreen, kRed}), model);
  EXPECT_EQ(model.palette[0], kGreen);
  EXPECT_EQ(model.palette[1], kRed);
  for (int i = 2; i < kPaletteSize; ++i) EXPECT_EQ(model.palette[static_cast<std::size_t>(i)], kBlack);
  EXPECT_EQ(model.grid.Columns(), 2);
  EXPECT_EQ(model.grid.Rows(), 1);
}

TEST(CellGrid, AccessOutsideTheGridIsARangeError) {
  PictureModel model;
  BuildPaletteAndGrid(MakePicture(3, 2, [](int, int) { return kRed; }), model);
  // Each coordinate needs its own check: (3, 0) counted along the rows is y * 3 + x = 3, which is
  // a valid place among the 6 cells.
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
    try {
      (void)std::as_const(model.grid).At(x, y);
      ADD_FAILURE() << x << ", " << y;
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "Range check error");
    }
  }
}

}  // namespace
}  // namespace kanvik
