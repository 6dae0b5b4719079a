// The reduction to thread colours: its guarantees, the clean-up of small areas and the dithering.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "photo/photo_reduction.h"
#include "raster/error.h"
#include "support/photo_like.h"
#include "threads/colour_science.h"
#include "threads/thread_table.h"

namespace kanvik {
namespace {

// The set drops repeats, so its size is the number of distinct colours. An empty picture gives an
// empty set.
std::set<Colour> ColoursOf(const Picture& picture) { return {picture.pixels.begin(), picture.pixels.end()}; }

// Holds colours, not threads: two threads of one colour would make a single entry.
std::set<Colour> ThreadColours() {
  std::set<Colour> colours;
  for (const Thread& thread : DmcThreads()) colours.insert(thread.colour);
  return colours;
}

// The sizes of the picture's 4-connected same-colour areas, by a plain flood fill.
std::vector<int> AreaSizes(const Picture& picture) {
  // A pixel is marked when it is pushed, not when it is popped. Otherwise two neighbours could
  // both push it and it would be counted twice.
  std::vector<bool> seen(picture.pixels.size(), false);
  std::vector<int> sizes;
  for (int start = 0; start < static_cast<int>(picture.pixels.size()); ++start) {
    if (seen[static_cast<std::size_t>(start)]) continue;
    // An explicit stack keeps a large area of one colour from turning into deep recursion.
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
        // Checked in x and y before the index is formed. With the index alone, the right neighbour
        // of a row's last pixel would be the first pixel of the next row.
        if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
        const int q = ny * picture.width + nx;
        // Comparing with the current pixel is the same as comparing with the start, since only
        // pixels of the start's colour reach the stack.
        if (seen[static_cast<std::size_t>(q)] || picture.At(nx, ny) != picture.At(x, y)) continue;
        seen[static_cast<std::size_t>(q)] = true;
        stack.push_back(q);
      }
    }
    // Each pixel belongs to exactly one area, so the sizes add up to the number of pixels.
    sizes.push_back(size);
  }
  return sizes;
}

// Works the mean out afresh from the pixels, as a check on the figure the reduction reports. Both
// pictures must have the same size, and it must not be zero, as the sum is divided by the pixel
// count.
double MeanDeltaE(const Picture& from, const Picture& to) {
  double sum = 0;
  for (std::size_t i = 0; i < from.pixels.size(); ++i)
    sum += Ciede2000(LabFromColour(from.pixels[i]), LabFromColour(to.pixels[i]));
  return sum / static_cast<double>(from.pixels.size());
}

// The reduction's list of colours is exactly the picture's, in order (the cloth first, then the
// threads in table order), each thread's own colour.
void ExpectColoursListed(const Reduction& reduction) {
  std::set<Colour> listed;
  for (std::size_t k = 0; k < reduction.colours.size(); ++k) {
    const ReducedColour& c = reduction.colours[k];
    listed.insert(c.colour);
    // The cloth is listed with thread -1, which has no entry in the table to compare with.
    if (c.thread >= 0) {
      EXPECT_EQ(c.colour, DmcThreads()[static_cast<std::size_t>(c.thread)].colour);
    }
    // Strictly rising indices put the cloth's -1 first, allow it only once and rule out a repeated
    // thread.
    if (k > 0) {
      EXPECT_LT(reduction.colours[k - 1].thread, c.thread);
    }
  }
  EXPECT_EQ(listed, ColoursOf(reduction.picture));
  // The set would hide two entries of the same colour; comparing the sizes brings them out.
  EXPECT_EQ(listed.size(), reduction.colours.size());
}

// Turns the number printed on a thread, such as "321", into its index in the table, which is what
// ReductionSettings::threads and ReducedColour::thread hold.
std::size_t ThreadNumber(std::string_view number) {
  const auto threads = DmcThreads();
  for (std::size_t t = 0; t < threads.size(); ++t)
    if (threads[t].number == number) return t;
  // An unknown number fails the test but does not end it, so index 0 is returned to let the caller
  // go on.
  ADD_FAILURE() << number;
  return 0;
}

// The members stand in the order of the first three of ReductionSettings. A minArea of 1 means no
// clean-up, as an area cannot be smaller than one stitch.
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
  // Checked first and fatally, since the mean below pairs the two pictures pixel by pixel.
  ASSERT_EQ(first.picture.width, 61);
  ASSERT_EQ(first.picture.height, 47);
  const std::set<Colour> used = ColoursOf(first.picture);
  EXPECT_LE(used.size(), static_cast<std::size_t>(c.colours));
  const std::set<Colour> threads = ThreadColours();
  for (const Colour colour : used) EXPECT_TRUE(threads.count(colour)) << std::hex << colour;

  // A second run on the same input must match exactly, the floating-point mean included, so no
  // result may depend on chance or timing.
  const Reduction second = ReduceToThreads(picture, settings);
  EXPECT_EQ(second.picture.pixels, first.picture.pixels);
  EXPECT_EQ(second.meanDeltaE, first.meanDeltaE);
  EXPECT_EQ(second.cleanedStitches, first.cleanedStitches);

  // The reported mean has to describe the finished picture, after any dithering and clean-up, not
  // an earlier stage.
  EXPECT_NEAR(first.meanDeltaE, MeanDeltaE(picture, first.picture), 1e-9);
  ExpectColoursListed(first);
  // With a limit above 1 no area may stay below it, so no lone stitch is left and the confetti
  // share is exactly zero. The clean-up must also have changed something, or the case would prove
  // nothing.
  if (c.minArea > 1) {
    const std::vector<int> sizes = AreaSizes(first.picture);
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), c.minArea);
    EXPECT_EQ(first.confettiShare, 0);
    EXPECT_GT(first.cleanedStitches, 0);
  } else {
    EXPECT_EQ(first.cleanedStitches, 0);
  }
}

// The cases include both ends of the allowed range, 1 and 32 colours, and combine clean-up and
// dithering in the last one, where dithering scatters stitches that the clean-up then has to
// gather.
INSTANTIATE_TEST_SUITE_P(Settings, ReductionGuarantees,
                         testing::Values(GuaranteeCase{1, 1, false}, GuaranteeCase{2, 1, false},
                                         GuaranteeCase{8, 1, false}, GuaranteeCase{24, 1, false},
                                         GuaranteeCase{32, 1, false}, GuaranteeCase{8, 3, false},
                                         GuaranteeCase{32, 5, false}, GuaranteeCase{16, 1, true},
                                         GuaranteeCase{16, 3, true}));

// Without clean-up or dithering every stitch shows the nearest of the chosen threads to its colour:
// the cells' distances, which count their spread, only choose the threads, and each colour's
// search among the slots its cell finds near still reaches its nearest.
TEST(ReduceToThreads, EveryStitchTakesItsNearestChosenThread) {
  for (const int colours : {3, 8, 24, 32}) {
    SCOPED_TRACE(colours);
    const Picture picture = test::PhotoLike(90, 70, 9, 10);
    const Reduction reduction = ReduceToThreads(picture, {colours, 1, false});
    std::vector<Lab> chosen;
    for (const ReducedColour& c : reduction.colours) chosen.push_back(LabFromColour(c.colour));
    int far = 0;
    for (std::size_t p = 0; p < picture.pixels.size(); ++p) {
      const Lab source = LabFromColour(picture.pixels[p]);
      double nearest = Ciede2000(source, chosen.front());
      for (const Lab& thread : chosen) nearest = std::min(nearest, Ciede2000(source, thread));
      far += Ciede2000(source, LabFromColour(reduction.picture.pixels[p])) > nearest ? 1 : 0;
    }
    EXPECT_EQ(far, 0);
  }
}

TEST(ReduceToThreads, MoreColoursNeverFitWorse) {
  const Picture picture = test::PhotoLike(80, 60, 6, 8);
  // Larger than any real mean, so the first count passes. After that each larger count must give a
  // strictly lower error than the one before.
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
    // Steps of 13 spread the palette over the table. The last index, for k = 31, is 31 * 13 + 4 =
    // 407, so the table needs at least 408 threads.
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) palette.push_back(threads[k * 13 + 4].colour);
    Picture picture{40, 30, {}};
    for (int i = 0; i < 40 * 30; ++i) picture.pixels.push_back(palette[random() % palette.size()]);
    // Once with just enough colours and once with the maximum: spare colours must not tempt the
    // reduction away from an exact match.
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
  // The best is found by trying every thread on all 600 stitches. The reduction may be up to 1
  // percent worse, so it need not find the very same thread.
  double best = 1e300;
  for (const Thread& thread : DmcThreads())
    best = std::min(best, MeanDeltaE(picture, Picture{30, 20, std::vector<Colour>(600, thread.colour)}));
  EXPECT_LE(reduction.meanDeltaE, best * 1.01);
}

TEST(ReduceToThreads, TakesEmptyAndOneStitchPictures) {
  // No stitches means no mean and no share to divide out; both must come back as 0 and not as NaN.
  const Reduction empty = ReduceToThreads(Picture{}, {});
  EXPECT_TRUE(empty.picture.Empty());
  EXPECT_EQ(empty.meanDeltaE, 0);
  EXPECT_EQ(empty.confettiShare, 0);

  // The limit of 3 cannot be met by a picture of one stitch, so the clean-up has to give up and
  // leave it.
  const Reduction one = ReduceToThreads(Picture{1, 1, {0x2040C0}}, {24, 3, true});
  ASSERT_EQ(one.picture.pixels.size(), 1U);
  EXPECT_TRUE(ThreadColours().count(one.picture.pixels[0]));
  EXPECT_EQ(one.confettiShare, 1);  // a stitch alone has no neighbour of its colour
  EXPECT_EQ(one.cleanedStitches, 0);
  EXPECT_NEAR(one.meanDeltaE, MeanDeltaE(Picture{1, 1, {0x2040C0}}, one.picture), 1e-12);
}

TEST(ReduceToThreads, RefusesSettingsOutOfRange) {
  const Picture picture = test::PhotoLike(4, 4, 1, 8);
  // Two colour counts just outside 1 to 32, then two area limits out of range, one too small and
  // one too large.
  for (const ReductionSettings& settings : {ReductionSettings{0, 1, false}, ReductionSettings{33, 1, false},
                                            ReductionSettings{24, 0, false}, ReductionSettings{24, 101, false}}) {
    EXPECT_THROW(ReduceToThreads(picture, settings), Error);
  }
  // The loop above has already shown that 33 colours are refused; this reads the wording of the
  // message.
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
  const auto colourOf = [](std::string_view number) { return DmcThreads()[ThreadNumber(number)].colour; };
  const Colour white = colourOf("White");
  const Colour red = colourOf("321");
  const Colour darkRed = colourOf("498");
  const Colour blue = colourOf("797");
  // Pixel index is 10 * row + column, so the lone red stitch is 12, the dark red pair is 26 and
  // 27, and the red stitch under the first of them is 36.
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
  // Only the lone red stitch counts, 1 of 50. The dark red pair is small, but each of its stitches
  // has a neighbour of its own colour.
  EXPECT_DOUBLE_EQ(plain.confettiShare, 1.0 / 50);

  const Reduction cleaned = ReduceToThreads(picture, {4, 3, false});
  // One stitch for the merge and one for the growth. Taking 36 brings the dark red area to 3 and
  // leaves red with 9 that still join through the bottom row; turning the pair red would have cost
  // two stitches.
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
  // No two side neighbours match, so all 63 stitches start as areas of one and there is no large
  // area to merge into. The clean-up has to build areas up to the limit from nothing.
  Picture board{9, 7, {}};
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) board.pixels.push_back(threads[(x + y) % 2 == 0 ? 10 : 200].colour);
  for (const int minArea : {2, 3, 10}) {
    const Reduction reduction = ReduceToThreads(board, {2, minArea, false});
    const std::vector<int> sizes = AreaSizes(reduction.picture);
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), minArea) << minArea;
    // Merging may use up one of the two colours entirely, but must not bring in a third.
    EXPECT_LE(ColoursOf(reduction.picture).size(), 2U);
  }
}

TEST(ReduceToThreads, DitheringLeavesFlatAreasWhole) {
  // Left: one flat colour, between threads. Right: a smooth ramp that dithering may break up.
  Picture picture{64, 32, {}};
  // Across the right half red climbs from 0 to 248 in steps of 8 while blue falls from 255 to 7,
  // and green stays at 90.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      picture.pixels.push_back(x < 32 ? MakeColour(97, 141, 173)
                                      : MakeColour(static_cast<std::uint8_t>(8 * (x - 32)), 90,
                                                   static_cast<std::uint8_t>(255 - 8 * (x - 32))));
  const Reduction dithered = ReduceToThreads(picture, {6, 1, true});
  const Reduction plain = ReduceToThreads(picture, {6, 1, false});
  std::set<Colour> flatPart;
  // Stops at column 29, leaving out the two flat columns next to the ramp.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 30; ++x) flatPart.insert(dithered.picture.At(x, y));
  EXPECT_EQ(flatPart.size(), 1U);
  EXPECT_NE(dithered.picture.pixels, plain.picture.pixels);  // it does dither the ramp
  EXPECT_LE(ColoursOf(dithered.picture).size(), 6U);
}

TEST(ReduceToThreads, TheClothIsAColourThatCostsNoThread) {
  const Colour cream = MakeColour(240, 234, 218);
  // A cream ground with a dark blue and a red patch: with a cream cloth the ground is left unstitched.
  Picture picture{30, 20, {}};
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      picture.pixels.push_back(x < 10 && y < 10 ? MakeColour(20, 30, 90) : x > 20 ? MakeColour(200, 20, 30) : cream);
  // Three colours in all: the cloth for the ground and one thread for each patch.
  ReductionSettings settings{3, 1, false};
  settings.cloth = cream;
  const Reduction reduction = ReduceToThreads(picture, settings);
  ExpectColoursListed(reduction);
  ASSERT_EQ(reduction.colours.size(), 3U);  // the cloth counts among the colours
  EXPECT_EQ(reduction.colours[0].thread, -1);
  EXPECT_EQ(reduction.colours[0].colour, cream);
  // (15, 15) lies in the ground, (0, 0) in the blue patch and (25, 5) in the red one. The patches
  // must be stitched, not left as bare cloth.
  EXPECT_EQ(reduction.picture.At(15, 15), cream);
  EXPECT_NE(reduction.picture.At(0, 0), cream);
  EXPECT_NE(reduction.picture.At(25, 5), cream);
  // Bare cloth counts in the mean like any stitch; here it adds nothing, as the ground has exactly
  // the cloth's colour.
  EXPECT_NEAR(reduction.meanDeltaE, MeanDeltaE(picture, reduction.picture), 1e-9);

  // A photo: at most N colours in all, the cloth among them when it is used.
  const Picture photo = test::PhotoLike(50, 40, 3, 8);
  // With a single colour allowed, either the cloth or one thread fills the whole picture, never
  // both.
  for (const int colours : {1, 2, 8, 24}) {
    ReductionSettings white{colours, 3, false};
    white.cloth = MakeColour(255, 255, 255);
    const Reduction r = ReduceToThreads(photo, white);
    ExpectColoursListed(r);
    EXPECT_LE(r.colours.size(), static_cast<std::size_t>(colours));
  }
  // Without a cloth no colour is one.
  for (const ReducedColour& c : ReduceToThreads(photo, {8, 1, false}).colours) EXPECT_GE(c.thread, 0);
}

TEST(ReduceToThreads, NoThreadSharesTheClothsColour) {
  // White and black pictures of exactly thread colours; with a cloth of the same colour, the
  // thread of that colour is not chosen and the cloth takes its stitches.
  for (const char* number : {"White", "310"}) {
    const Colour colour = DmcThreads()[ThreadNumber(number)].colour;
    const Picture picture{6, 4, std::vector<Colour>(24, colour)};
    // Run once with the whole table and once with a given list that holds the thread in question,
    // since the rule must hold for both ways of choosing.
    for (const bool stash : {false, true}) {
      ReductionSettings settings{4, 1, false};
      settings.cloth = colour;
      if (stash) settings.threads = {static_cast<int>(ThreadNumber(number)), static_cast<int>(ThreadNumber("321"))};
      const Reduction reduction = ReduceToThreads(picture, settings);
      ASSERT_EQ(reduction.colours.size(), 1U) << number;
      EXPECT_EQ(reduction.colours[0].thread, -1);
      EXPECT_EQ(reduction.picture.pixels, picture.pixels);
      EXPECT_EQ(reduction.meanDeltaE, 0);
    }
  }
}

TEST(ReduceToThreads, ChoosesOnlyAmongTheThreadsGiven) {
  const Picture photo = test::PhotoLike(50, 40, 5, 8);
  // Every third thread, listed out of order and with a repeat.
  std::vector<int> stash;
  // Counts down from the last thread in steps of 3, so the list runs opposite to table order; the
  // result must still be listed in table order.
  for (int t = static_cast<int>(DmcThreads().size()) - 1; t >= 0; t -= 3) stash.push_back(t);
  stash.push_back(stash.front());
  for (const ReductionSettings& base : {ReductionSettings{1, 1, false}, ReductionSettings{2, 1, false},
                                        ReductionSettings{16, 3, false}, ReductionSettings{32, 1, true}}) {
    ReductionSettings settings = base;
    settings.threads = stash;
    const Reduction reduction = ReduceToThreads(photo, settings);
    ExpectColoursListed(reduction);
    for (const ReducedColour& c : reduction.colours)
      EXPECT_NE(std::find(stash.begin(), stash.end(), c.thread), stash.end()) << c.thread;
    EXPECT_LE(reduction.colours.size(), static_cast<std::size_t>(settings.colours));
    // A smaller choice should not fit better than the whole table. The 2 percent leaves room for
    // the full choice being slightly off the best.
    EXPECT_GE(reduction.meanDeltaE, ReduceToThreads(photo, base).meanDeltaE * 0.98);
  }
  // A stash smaller than the colours asked for gives each colour its nearest of the stash.
  ReductionSettings two{24, 1, false};
  two.threads = {static_cast<int>(ThreadNumber("White")), static_cast<int>(ThreadNumber("310"))};
  EXPECT_LE(ReduceToThreads(photo, two).colours.size(), 2U);

  // One index just before the table and one just past its end. Each stands beside the valid index
  // 0, so a single bad entry is enough to refuse the list.
  for (const int bad : {-1, static_cast<int>(DmcThreads().size())}) {
    ReductionSettings settings{8, 1, false};
    settings.threads = {0, bad};
    EXPECT_THROW(ReduceToThreads(photo, settings), Error) << bad;
  }
}

// The means are compared with plain equality, not a tolerance, because the tests that call this
// claim identical results and not merely close ones.
void ExpectSameReduction(const Reduction& x, const Reduction& y, const std::string& what) {
  EXPECT_EQ(x.picture.pixels, y.picture.pixels) << what;
  EXPECT_EQ(x.meanDeltaE, y.meanDeltaE) << what;  // to the bit
  EXPECT_EQ(x.confettiShare, y.confettiShare) << what;
  EXPECT_EQ(x.cleanedStitches, y.cleanedStitches) << what;
  // Fatal, as the loop indexes both lists by the length of the first. It ends only this helper;
  // the calling test goes on.
  ASSERT_EQ(x.colours.size(), y.colours.size()) << what;
  for (std::size_t k = 0; k < x.colours.size(); ++k) EXPECT_EQ(x.colours[k].thread, y.colours[k].thread) << what;
}

TEST(ReduceToThreads, GivesTheSameBitsOnOneTwoOrEightThreads) {
  // Large enough that every stage is cut into parts.
  const Picture photo = test::PhotoLike(160, 120, 7, 10);
  for (const ReductionSettings& base :
       {ReductionSettings{2, 1, false}, ReductionSettings{8, 1, false}, ReductionSettings{24, 3, false},
        ReductionSettings{32, 5, true}}) {
    ReductionSettings settings = base;
    // One worker gives the reference. Floating-point sums depend on the order of addition, so
    // parts must be combined in an order that does not change with the number of workers, or the
    // last bits would differ.
    settings.workers = 1;
    const Reduction one = ReduceToThreads(photo, settings);
    for (const int workers : {2, 8}) {
      settings.workers = workers;
      ExpectSameReduction(one, ReduceToThreads(photo, settings),
                          std::to_string(base.colours) + " colours on " + std::to_string(workers) + " threads");
    }
  }
}

TEST(ReductionCache, GivesWhatAFreshReductionGivesThroughAnyRunOfChanges) {
  const Picture photo = test::PhotoLike(70, 50, 9, 8);
  // A single cache serves the whole run, so anything it keeps from one setting is there when the
  // next is asked for.
  ReductionCache cache(photo);
  // Some steps change one field, as {8, 1} to {8, 3} changes only the area limit, and others
  // change several. A kept result that no longer fits the new settings would show as a difference
  // from the fresh reduction.
  std::vector<ReductionSettings> changes = {{24, 1, false}, {8, 1, false}, {8, 3, false}, {8, 3, true},
                                            {2, 3, true},   {1, 1, false}, {24, 5, false}};
  changes.push_back({16, 1, false});
  changes.back().cloth = MakeColour(255, 255, 255);
  // This entry drops the cloth and brings in a thread list at once; the one after it drops the
  // list again. Neither may linger in the cache.
  changes.push_back({16, 3, false});
  changes.back().threads = {1, 5, 9, 40, 41, 42, 100, 200, 300, 400};
  changes.push_back({16, 3, false});
  for (const ReductionSettings& settings : changes)
    ExpectSameReduction(cache.Reduce(settings), ReduceToThreads(photo, settings),
                        std::to_string(settings.colours) + "/" + std::to_string(settings.minArea));
  // The cache's own picture must come through all the reductions unaltered.
  EXPECT_EQ(cache.Sized().pixels, photo.pixels);
}

TEST(ReductionCache, AStopEndsTheReductionAndKeepsTheCacheUsable) {
  const Picture photo = test::PhotoLike(70, 50, 9, 8);
  ReductionCache cache(photo);
  std::stop_source source;
  // Requested before the call, so the token is already set when the reduction starts and both ways
  // of reducing must throw.
  source.request_stop();
  ReductionSettings settings{12, 3, true};
  settings.stop = source.get_token();
  EXPECT_THROW(cache.Reduce(settings), ReductionCancelled);
  EXPECT_THROW(ReduceToThreads(photo, settings), ReductionCancelled);
  // A default token has no stop source behind it and never reports a stop, so the same settings
  // now run to the end.
  settings.stop = {};
  ExpectSameReduction(cache.Reduce(settings), ReduceToThreads(photo, settings), "after a stop");
}

// A stop asked for while the stages run, from another thread as the window asks it: whatever stage
// it ends, what the cache kept gives the same result as a fresh reduction afterwards.
TEST(ReductionCache, AStopPartWayLeavesTheCacheSound) {
  const Picture photo = test::PhotoLike(200, 150, 4, 10);
  const ReductionSettings plain{20, 3, true};
  // Made without a token, so it always finishes and can serve as the reference for every delay.
  const Reduction fresh = ReduceToThreads(photo, plain);
  // The delays aim at different stages, but where each stop lands depends on the machine and its
  // load.
  for (const int delayMicroseconds : {0, 300, 1000, 3000, 10000}) {
    // A new cache for each delay, so the stop meets one that has kept nothing yet.
    ReductionCache cache(photo);
    std::stop_source source;
    ReductionSettings settings = plain;
    settings.workers = 4;
    settings.stop = source.get_token();
    // The lambda holds source and the delay by reference, so the thread has to end before they go
    // out of scope.
    std::jthread stopper([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
      source.request_stop();
    });
    // Both outcomes are allowed: a reduction that beats the stop must be right, and one that does
    // not must end with ReductionCancelled. Any other exception fails the test.
    try {
      ExpectSameReduction(cache.Reduce(settings), fresh, "finished before the stop");
    } catch (const ReductionCancelled&) {
    }
    stopper.join();
    // Uses the settings without a token, as the one in settings stays stopped for good once the
    // stop is requested.
    ExpectSameReduction(cache.Reduce(plain), fresh, "after a stop at " + std::to_string(delayMicroseconds) + " us");
  }
}

}  // namespace
}  // namespace kanvik
