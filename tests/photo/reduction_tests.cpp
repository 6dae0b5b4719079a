// The reduction to thread colours: its guarantees, the clean-up of small areas and the dithering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "photo/photo_reduction.h"
#include "raster/error.h"
#include "support/photo_like.h"
#include "threads/colour_science.h"
#include "threads/thread_table.h"

namespace kanvik {
namespace {

std::set<Colour> ColoursOf(const Picture& picture) { return {picture.pixels.begin(), picture.pixels.end()}; }

std::set<Colour> ThreadColours() {
  std::set<Colour> colours;
  for (const Thread& thread : DmcThreads()) colours.insert(thread.colour);
  return colours;
}

// The sizes of the picture's 4-connected same-colour areas, by a plain flood fill.
std::vector<int> AreaSizes(const Picture& picture) {
  std::vector<bool> seen(picture.pixels.size(), false);
  std::vector<int> sizes;
  for (int start = 0; start < static_cast<int>(picture.pixels.size()); ++start) {
    if (seen[static_cast<std::size_t>(start)]) continue;
    std::vector<int> stack{start};
    seen[static_cast<std::size_t>(start)] = true;
    int size = 0;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      ++size;
      const int x = p % picture.width;
      const int y = p / picture.width;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
        const int q = ny * picture.width + nx;
        if (seen[static_cast<std::size_t>(q)] || picture.At(nx, ny) != picture.At(x, y)) continue;
        seen[static_cast<std::size_t>(q)] = true;
        stack.push_back(q);
      }
    }
    sizes.push_back(size);
  }
  return sizes;
}

double MeanDeltaE(const Picture& from, const Picture& to) {
  double sum = 0;
  for (std::size_t i = 0; i < from.pixels.size(); ++i)
    sum += Ciede2000(LabFromColour(from.pixels[i]), LabFromColour(to.pixels[i]));
  return sum / static_cast<double>(from.pixels.size());
}

struct GuaranteeCase {
  int colours;
  int minArea;
  bool dither;
};

class ReductionGuarantees : public testing::TestWithParam<GuaranteeCase> {};

TEST_P(ReductionGuarantees, AtMostNThreadColoursTheSameEveryTime) {
  const GuaranteeCase& c = GetParam();
  const Picture picture = test::PhotoLike(61, 47, 2, 8);
  const ReductionSettings settings{c.colours, c.minArea, c.dither};
  const Reduction first = ReduceToThreads(picture, settings);
  ASSERT_EQ(first.picture.width, 61);
  ASSERT_EQ(first.picture.height, 47);
  const std::set<Colour> used = ColoursOf(first.picture);
  EXPECT_LE(used.size(), static_cast<std::size_t>(c.colours));
  const std::set<Colour> threads = ThreadColours();
  for (const Colour colour : used) EXPECT_TRUE(threads.count(colour)) << std::hex << colour;

  const Reduction second = ReduceToThreads(picture, settings);
  EXPECT_EQ(second.picture.pixels, first.picture.pixels);
  EXPECT_EQ(second.meanDeltaE, first.meanDeltaE);
  EXPECT_EQ(second.cleanedStitches, first.cleanedStitches);

  EXPECT_NEAR(first.meanDeltaE, MeanDeltaE(picture, first.picture), 1e-9);
  if (c.minArea > 1) {
    const std::vector<int> sizes = AreaSizes(first.picture);
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), c.minArea);
    EXPECT_EQ(first.confettiShare, 0);
    EXPECT_GT(first.cleanedStitches, 0);
  } else {
    EXPECT_EQ(first.cleanedStitches, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, ReductionGuarantees,
                         testing::Values(GuaranteeCase{1, 1, false}, GuaranteeCase{2, 1, false},
                                         GuaranteeCase{8, 1, false}, GuaranteeCase{24, 1, false},
                                         GuaranteeCase{32, 1, false}, GuaranteeCase{8, 3, false},
                                         GuaranteeCase{32, 5, false}, GuaranteeCase{16, 1, true},
                                         GuaranteeCase{16, 3, true}));

TEST(ReduceToThreads, MoreColoursNeverFitWorse) {
  const Picture picture = test::PhotoLike(80, 60, 6, 8);
  double previous = 1e9;
  for (const int colours : {1, 2, 4, 8, 16, 24, 32}) {
    const double error = ReduceToThreads(picture, {colours, 1, false}).meanDeltaE;
    EXPECT_LT(error, previous) << colours;
    previous = error;
  }
}

TEST(ReduceToThreads, KeepsAPictureOfThreadColoursUnchanged) {
  const auto threads = DmcThreads();
  std::mt19937 random(8);
  for (const int count : {1, 5, 24, 32}) {
    std::vector<Colour> palette;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) palette.push_back(threads[k * 13 + 4].colour);
    Picture picture{40, 30, {}};
    for (int i = 0; i < 40 * 30; ++i) picture.pixels.push_back(palette[random() % palette.size()]);
    for (const int colours : {count, 32}) {
      const Reduction reduction = ReduceToThreads(picture, {colours, 1, false});
      EXPECT_EQ(reduction.picture.pixels, picture.pixels) << count << " in " << colours;
      EXPECT_EQ(reduction.meanDeltaE, 0);
    }
  }
}

TEST(ReduceToThreads, OneColourIsTheBestSingleThread) {
  const Picture picture = test::PhotoLike(30, 20, 4, 8);
  const Reduction reduction = ReduceToThreads(picture, {1, 1, false});
  ASSERT_EQ(ColoursOf(reduction.picture).size(), 1U);
  double best = 1e300;
  for (const Thread& thread : DmcThreads())
    best = std::min(best, MeanDeltaE(picture, Picture{30, 20, std::vector<Colour>(600, thread.colour)}));
  EXPECT_LE(reduction.meanDeltaE, best * 1.01);
}

TEST(ReduceToThreads, TakesEmptyAndOneStitchPictures) {
  const Reduction empty = ReduceToThreads(Picture{}, {});
  EXPECT_TRUE(empty.picture.Empty());
  EXPECT_EQ(empty.meanDeltaE, 0);
  EXPECT_EQ(empty.confettiShare, 0);

  const Reduction one = ReduceToThreads(Picture{1, 1, {0x2040C0}}, {24, 3, true});
  ASSERT_EQ(one.picture.pixels.size(), 1U);
  EXPECT_TRUE(ThreadColours().count(one.picture.pixels[0]));
  EXPECT_EQ(one.confettiShare, 1);  // a stitch alone has no neighbour of its colour
  EXPECT_EQ(one.cleanedStitches, 0);
  EXPECT_NEAR(one.meanDeltaE, MeanDeltaE(Picture{1, 1, {0x2040C0}}, one.picture), 1e-12);
}

TEST(ReduceToThreads, RefusesSettingsOutOfRange) {
  const Picture picture = test::PhotoLike(4, 4, 1, 8);
  for (const ReductionSettings& settings : {ReductionSettings{0, 1, false}, ReductionSettings{33, 1, false},
                                            ReductionSettings{24, 0, false}, ReductionSettings{24, 101, false}}) {
    EXPECT_THROW(ReduceToThreads(picture, settings), Error);
  }
  try {
    ReduceToThreads(picture, {33, 1, false});
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "The number of thread colours must be from 1 to 32");
  }
}

// A hand-made picture of thread colours: a lone red stitch inside white, which can only merge, and
// a two-stitch dark red area on the edge of a red one, which grows by a red stitch rather than
// turning both of its own stitches red.
TEST(ReduceToThreads, CleansUpSmallAreasTheCheaperWay) {
  const auto colourOf = [](std::string_view number) {
    for (const Thread& thread : DmcThreads())
      if (thread.number == number) return thread.colour;
    ADD_FAILURE() << number;
    return Colour{0};
  };
  const Colour white = colourOf("White");
  const Colour red = colourOf("321");
  const Colour darkRed = colourOf("498");
  const Colour blue = colourOf("797");
  const std::vector<std::string> art = {
      "wwwwwwbbbb",  //
      "wwrwwwbbbb",  //
      "wwwwwwddbb",  //
      "wwwwwrrrrr",  //
      "wwwwwrrrrr",  //
  };
  Picture picture{10, 5, {}};
  for (const std::string& row : art)
    for (const char c : row) picture.pixels.push_back(c == 'w' ? white : c == 'b' ? blue : c == 'r' ? red : darkRed);

  const Reduction plain = ReduceToThreads(picture, {4, 1, false});
  EXPECT_EQ(plain.picture.pixels, picture.pixels);
  EXPECT_EQ(plain.cleanedStitches, 0);
  EXPECT_DOUBLE_EQ(plain.confettiShare, 1.0 / 50);

  const Reduction cleaned = ReduceToThreads(picture, {4, 3, false});
  EXPECT_EQ(cleaned.cleanedStitches, 2);
  EXPECT_EQ(cleaned.confettiShare, 0);
  Picture expected = picture;
  expected.pixels[12] = white;    // the lone red stitch merges into white
  expected.pixels[36] = darkRed;  // the first red stitch below the dark red pair joins it
  EXPECT_EQ(cleaned.picture.pixels, expected.pixels);
  EXPECT_NEAR(cleaned.meanDeltaE, MeanDeltaE(picture, expected), 1e-12);

  // Areas as large as the limit stay; a picture of one area has nowhere to go.
  EXPECT_EQ(ReduceToThreads(picture, {4, 2, false}).cleanedStitches, 1);
  const Picture single{2, 1, {red, red}};
  EXPECT_EQ(ReduceToThreads(single, {4, 5, false}).picture.pixels, single.pixels);
}

TEST(ReduceToThreads, CleansUpAChequerboard) {
  const auto threads = DmcThreads();
  Picture board{9, 7, {}};
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) board.pixels.push_back(threads[(x + y) % 2 == 0 ? 10 : 200].colour);
  for (const int minArea : {2, 3, 10}) {
    const Reduction reduction = ReduceToThreads(board, {2, minArea, false});
    const std::vector<int> sizes = AreaSizes(reduction.picture);
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), minArea) << minArea;
    EXPECT_LE(ColoursOf(reduction.picture).size(), 2U);
  }
}

TEST(ReduceToThreads, DitheringLeavesFlatAreasWhole) {
  // Left: one flat colour, between threads. Right: a smooth ramp that dithering may break up.
  Picture picture{64, 32, {}};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      picture.pixels.push_back(x < 32 ? MakeColour(97, 141, 173)
                                      : MakeColour(static_cast<std::uint8_t>(8 * (x - 32)), 90,
                                                   static_cast<std::uint8_t>(255 - 8 * (x - 32))));
  const Reduction dithered = ReduceToThreads(picture, {6, 1, true});
  const Reduction plain = ReduceToThreads(picture, {6, 1, false});
  std::set<Colour> flatPart;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 30; ++x) flatPart.insert(dithered.picture.At(x, y));
  EXPECT_EQ(flatPart.size(), 1U);
  EXPECT_NE(dithered.picture.pixels, plain.picture.pixels);  // it does dither the ramp
  EXPECT_LE(ColoursOf(dithered.picture).size(), 6U);
}

}  // namespace
}  // namespace kanvik
