// Sizing in stitches: the fitted size and the area-average resize.
#include <gtest/gtest.h>

#include <random>

#include "photo/photo_reduction.h"
#include "raster/error.h"
#include "threads/colour_science.h"

namespace kanvik {
namespace {

struct FitCase {
  int pictureWidth, pictureHeight, width, height;
  StitchSize expected;
};

class FitStitchSizeTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitStitchSizeTest, GivesTheSize) {
  const FitCase& c = GetParam();
  const StitchSize size = FitStitchSize(c.pictureWidth, c.pictureHeight, c.width, c.height);
  EXPECT_EQ(size.width, c.expected.width);
  EXPECT_EQ(size.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitStitchSizeTest,
    testing::Values(FitCase{1000, 500, 150, 0, {150, 75}},   // width given: height follows
                    FitCase{1000, 500, 0, 100, {200, 100}},  // height given: width follows
                    FitCase{1000, 500, 120, 80, {120, 80}},  // both given: proportions not kept
                    FitCase{3, 2, 0, 0, {3, 2}},             // fits: one stitch per pixel
                    FitCase{500, 500, 0, 0, {500, 500}},
                    FitCase{4000, 3000, 0, 0, {500, 375}},  // larger: fitted into 500 x 500
                    FitCase{1000, 333, 0, 0, {500, 167}},   // 166.5 rounds up
                    FitCase{333, 1000, 0, 0, {167, 500}}, FitCase{16384, 1, 0, 0, {500, 1}},   // at least one stitch
                    FitCase{1, 16384, 0, 0, {1, 500}}, FitCase{10, 1000, 100, 0, {100, 500}},  // at most 500
                    FitCase{1000, 10, 0, 1, {100, 1}}, FitCase{7, 7, 500, 0, {500, 500}},      // enlarged
                    FitCase{0, 0, 0, 0, {0, 0}},                                               // empty picture
                    FitCase{0, 0, 40, 0, {40, 0}}));

TEST(FitStitchSize, RefusesSidesOutsideTheRange) {
  for (const int side : {-1, 501, 100000}) {
    EXPECT_THROW(FitStitchSize(100, 100, side, 0), Error) << side;
    EXPECT_THROW(FitStitchSize(100, 100, 0, side), Error) << side;
  }
  try {
    FitStitchSize(100, 100, 501, 0);
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "A side in stitches must be from 1 to 500");
  }
}

Picture Flat(int width, int height, Colour colour) {
  return Picture{width, height,
                 std::vector<Colour>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour)};
}

TEST(ResizeToStitches, KeepsAFlatPictureFlatAtAnySize) {
  for (const Colour colour : {Colour{0x000000}, Colour{0xFFFFFF}, Colour{0x123456}, Colour{0x01FE80}}) {
    for (const StitchSize size : {StitchSize{1, 1}, StitchSize{7, 3}, StitchSize{33, 50}, StitchSize{500, 499}}) {
      const Picture sized = ResizeToStitches(Flat(37, 50, colour), size);
      ASSERT_EQ(sized.width, size.width);
      ASSERT_EQ(sized.height, size.height);
      ASSERT_EQ(sized.pixels, Flat(size.width, size.height, colour).pixels) << std::hex << colour;
    }
  }
}

TEST(ResizeToStitches, AveragesTheBoundaryStitchInLinearLight) {
  // Left half black, right half white, 10 pixels wide, to 3 stitches: the middle stitch covers 1/3 of
  // pixel 3, pixels 4 and 5 and 1/3 of pixel 6, half black and half white, so half the light.
  const Picture halves{10, 2, {0, 0, 0, 0, 0, kWhite, kWhite, kWhite, kWhite, kWhite,
                               0, 0, 0, 0, 0, kWhite, kWhite, kWhite, kWhite, kWhite}};
  const Picture sized = ResizeToStitches(halves, {3, 1});
  const Colour half = MakeColour(188, 188, 188);  // level 187.52, not the 128 of averaging sRGB levels
  EXPECT_EQ(sized.pixels, (std::vector<Colour>{0, half, kWhite}));
  EXPECT_EQ(Srgb8FromLinear(0.5), 188);
}

TEST(ResizeToStitches, CountsPixelsByTheShareTheyCover) {
  // Black, white, black to 2 stitches: each covers one pixel and half of the white one, so a third of
  // the light; upwards, 1 pixel to 3 stitches repeats it.
  const Colour third =
      MakeColour(Srgb8FromLinear(1.0 / 3), Srgb8FromLinear(1.0 / 3), Srgb8FromLinear(1.0 / 3));
  EXPECT_EQ(ResizeToStitches(Picture{3, 1, {0, kWhite, 0}}, {2, 1}).pixels, (std::vector<Colour>{third, third}));
  EXPECT_EQ(ResizeToStitches(Picture{1, 1, {0x336699}}, {3, 2}).pixels, Flat(3, 2, 0x336699).pixels);
  // 2 pixels to 3 stitches: the middle one is half of each.
  const Colour mid = MakeColour(Srgb8FromLinear(0.5), 0, 0);
  EXPECT_EQ(ResizeToStitches(Picture{2, 1, {0x0000FF, 0}}, {3, 1}).pixels, (std::vector<Colour>{0x0000FF, mid, 0}));
}

TEST(ResizeToStitches, KeepsTheSameSizeAndEmptyPictures) {
  std::mt19937 random(1);
  Picture picture{13, 7, {}};
  for (int i = 0; i < 13 * 7; ++i) picture.pixels.push_back(random() & 0xFFFFFF);
  EXPECT_EQ(ResizeToStitches(picture, {13, 7}).pixels, picture.pixels);
  EXPECT_TRUE(ResizeToStitches(Picture{}, {10, 10}).Empty());
  EXPECT_TRUE(ResizeToStitches(picture, {0, 0}).Empty());
  EXPECT_THROW(ResizeToStitches(picture, {501, 10}), Error);
}

TEST(ResizeToStitches, RefusesPixelsThatDoNotMatchTheSize) {
  for (const Picture& bad : {Picture{3, 2, {1, 2, 3}}, Picture{-1, -1, {0}}, Picture{0, 5, {7}}}) {
    EXPECT_THROW(ResizeToStitches(bad, {2, 2}), Error);
    EXPECT_THROW(ReduceToThreads(bad, {}), Error);
  }
}

}  // namespace
}  // namespace kanvik
