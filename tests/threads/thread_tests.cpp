#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <string>

#include "engine/test_pictures.h"
#include "scheme/engine.h"
#include "threads/colour_science.h"
#include "threads/thread_match.h"
#include "threads/thread_table.h"
#include "support/opened_pattern.h"
#include "threads/entry_threads.h"
#include "threads/thread_range.h"
#include "threads/thread_use.h"

namespace kanvik {
namespace {

int ThreadNumbered(std::string_view number) {
  const auto threads = DmcThreads();
  for (std::size_t i = 0; i < threads.size(); ++i)
    if (threads[i].number == number) return static_cast<int>(i);
  return -1;
}

Colour ColourOf(std::string_view number) {
  return DmcThreads()[static_cast<std::size_t>(ThreadNumbered(number))].colour;
}

TEST(DmcThreads, HoldsTheWholeTableInItsOrderWithTheKnownColours) {
  const auto threads = DmcThreads();
  ASSERT_EQ(threads.size(), 489U);
  EXPECT_EQ(threads[0].number, "B5200");
  EXPECT_EQ(threads[1].number, "White");
  EXPECT_EQ(threads[2].number, "Ecru");
  EXPECT_EQ(threads[3].number, "01");
  EXPECT_EQ(threads.back().number, "3866");

  const Thread black = threads[static_cast<std::size_t>(ThreadNumbered("310"))];
  EXPECT_EQ(black.name, "Black");
  EXPECT_EQ(black.colour, MakeColour(0, 0, 0));
  EXPECT_EQ(threads[0].name, "Snow White");
  EXPECT_EQ(threads[0].colour, MakeColour(255, 255, 255));
  EXPECT_EQ(ColourOf("321"), MakeColour(199, 43, 59));
  EXPECT_EQ(ColourOf("3865"), MakeColour(249, 247, 241));
  EXPECT_EQ(ColourOf("898"), MakeColour(73, 42, 19));

  std::set<std::string_view> numbers;
  std::set<Colour> colours;
  for (const Thread& thread : threads) {
    numbers.insert(thread.number);
    colours.insert(thread.colour);
  }
  EXPECT_EQ(numbers.size(), threads.size());
  EXPECT_EQ(colours.size(), threads.size());
}

TEST(NearestThread, GivesEachThreadForItsOwnColourWithNoDifference) {
  const auto threads = DmcThreads();
  for (std::size_t i = 0; i < threads.size(); ++i) {
    const ThreadMatch match = NearestThread(threads[i].colour);
    EXPECT_EQ(match.thread, static_cast<int>(i)) << threads[i].number;
    EXPECT_EQ(match.deltaE, 0.0) << threads[i].number;
  }
}

struct KnownMatch {
  Colour colour;
  std::string_view thread;
  double deltaE;
};

TEST(NearestThread, FindsTheKnownNearestThreads) {
  // Nearest threads and differences as an independent implementation (scikit-image's rgb2lab and
  // deltaE_ciede2000 over the whole table) gives them; its sRGB matrix differs in the fourth
  // decimal, so differences agree to 0.01.
  const KnownMatch cases[] = {
      {MakeColour(255, 0, 0), "606", 2.9847},     {MakeColour(255, 128, 0), "971", 1.7028},
      {MakeColour(128, 128, 128), "169", 1.4951}, {MakeColour(1, 1, 1), "310", 0.1571},
      {MakeColour(200, 40, 64), "321", 1.7562},   {MakeColour(255, 255, 0), "307", 6.2328},
      {MakeColour(0, 128, 128), "3847", 4.3047},  {MakeColour(90, 60, 200), "32", 9.9158},
  };
  for (const KnownMatch& known : cases) {
    const ThreadMatch match = NearestThread(known.colour);
    EXPECT_EQ(DmcThreads()[static_cast<std::size_t>(match.thread)].number, known.thread) << std::hex << known.colour;
    EXPECT_NEAR(match.deltaE, known.deltaE, 0.01) << std::hex << known.colour;
  }
}

// The lightness-ordered search against a plain scan of every thread in table order.
TEST(NearestThread, AgreesWithAScanOfEveryThreadOnRandomColoursAndAllGreys) {
  const auto labs = DmcThreadLabs();
  const auto scan = [&labs](const Lab& colour) {
    ThreadMatch best{-1, 1e300};
    for (std::size_t i = 0; i < labs.size(); ++i) {
      const double deltaE = Ciede2000(colour, labs[i]);
      if (deltaE < best.deltaE) best = {static_cast<int>(i), deltaE};
    }
    return best;
  };
  std::vector<Colour> colours;
  colours.reserve(256 + 4000);
  for (int v = 0; v < 256; ++v) colours.push_back(static_cast<Colour>(v) * 0x010101);
  std::mt19937 random(2005);
  for (int i = 0; i < 4000; ++i) colours.push_back(static_cast<Colour>(random() & 0xFFFFFF));
  for (const Colour colour : colours) {
    const ThreadMatch expected = scan(LabFromColour(colour));
    const ThreadMatch found = NearestThread(colour);
    ASSERT_EQ(found.thread, expected.thread) << std::hex << colour;
    ASSERT_EQ(found.deltaE, expected.deltaE) << std::hex << colour;
  }
}

TEST(ThreadMatcher, GivesATieToTheCandidateListedFirst) {
  // Greys of lightness 40 and 60 are equally far from lightness 50: same step, same weight.
  const Lab dark{40, 0, 0};
  const Lab light{60, 0, 0};
  const Lab middle{50, 0, 0};
  EXPECT_EQ(ThreadMatcher(std::vector<Lab>{dark, light}).Nearest(middle).thread, 0);
  EXPECT_EQ(ThreadMatcher(std::vector<Lab>{light, dark}).Nearest(middle).thread, 0);
  EXPECT_EQ(ThreadMatcher(std::vector<Lab>{light, dark, light}).Nearest(light).thread, 0);
  EXPECT_EQ(ThreadMatcher(std::vector<Lab>{dark, light, light}).Nearest(light).thread, 1);
  EXPECT_EQ(ThreadMatcher(std::vector<Lab>{}).Nearest(middle).thread, -1);
}

// The worked example of docs/threads.md: 14-count, 2 strands, 10 % waste.
TEST(ThreadUse, FollowsTheWorkedExample) {
  const ThreadUseSettings defaults;
  EXPECT_NEAR(ThreadMetres({1, 1, 0}, defaults), 0.2661, 5e-5);
  EXPECT_NEAR(ThreadMetres({1000, 1, 0}, defaults), 32.05, 0.005);
  EXPECT_EQ(Skeins(ThreadMetres({1000, 1, 0}, defaults)), 1);
  // 1,502 stitches in one area still fit in one 48 m skein, one more needs a second.
  EXPECT_EQ(Skeins(ThreadMetres({1502, 1, 0}, defaults)), 1);
  EXPECT_EQ(Skeins(ThreadMetres({1503, 1, 0}, defaults)), 2);
  EXPECT_NEAR(ThreadMetres({10000, 1, 0}, defaults), 318.54, 0.005);
  EXPECT_NEAR(ThreadMetres({1000, 1000, 0}, defaults), 179.05, 0.005);
  // A checkerboard's 5,000 stitches: one run, 4,999 diagonal carries; beside a block of 5,000.
  EXPECT_NEAR(ThreadMetres({5000, 1, 4999 * std::numbers::sqrt2}, defaults), 196.69, 0.005);
  EXPECT_NEAR(ThreadMetres({5000, 1, 0}, defaults), 159.51, 0.005);
  EXPECT_EQ(ThreadMetres({0, 0, 0}, defaults), 0.0);
  EXPECT_EQ(Skeins(0), 0);
  // 18-count, 3 strands, no waste.
  EXPECT_NEAR(ThreadMetres({1000, 1, 0}, {18, 3, 0}), 34.10, 0.005);
}

TEST(ThreadUse, RefusesSettingsOutsideTheirRangesAndImpossibleCounts) {
  const ThreadUseSettings outside[] = {{5, 2, 20}, {41, 2, 20}, {14, 0, 20}, {14, 7, 20}, {14, 2, -1}, {14, 2, 101}};
  for (const ThreadUseSettings& settings : outside)
    EXPECT_THROW(ThreadMetres({10, 1, 0}, settings), Error) << settings.fabricCount << " " << settings.strands;
  const StitchLayout impossible[] = {{-1, 0, 0}, {1, -1, 0}, {1, 0, 0}, {2, 3, 0}, {2, 1, -1}, {2, 1, std::nan("")}};
  for (const StitchLayout& layout : impossible)
    EXPECT_THROW(ThreadMetres(layout, {}), Error)
        << layout.stitches << " in " << layout.starts << ", carried " << layout.carriedSpacings;
  for (const ThreadUseSettings& edge : {ThreadUseSettings{6, 1, 0}, ThreadUseSettings{40, 6, 100}})
    EXPECT_GT(ThreadMetres({10, 1, 0}, edge), 0.0);
}

// One colour's thread as the legend counts it from a pattern of `art` ('b' the colour, 'a' the
// cloth around it).
EntryThread ColourOfArt(const std::vector<std::string>& art, const ThreadUseSettings& settings = {}) {
  Engine engine;
  test::OpenWithThreads(engine, test::PictureFromArt(art, {kWhite, ColourOf("321")}));
  for (const EntryThread& used : EntryThreads(engine.GetPattern(), settings))
    if (!used.cloth) return used;
  ADD_FAILURE() << "no stitched colour";
  return {};
}

TEST(ThreadUse, ASolidHundredByHundredBlockTakesWhatStitchersBuy) {
  // Stitchers' guides give about 1,500 stitches a skein at 14-count with 2 strands.
  std::vector<std::string> art(102, std::string(102, 'a'));
  for (std::size_t y = 1; y <= 100; ++y) art[y].replace(1, 100, std::string(100, 'b'));
  const EntryThread block = ColourOfArt(art);
  EXPECT_EQ(block.stitches, 10000);
  EXPECT_EQ(block.areas, 1);
  EXPECT_EQ(block.loneStitches, 0);
  EXPECT_GE(block.skeins, 6);
  EXPECT_LE(block.skeins, 8);
  EXPECT_EQ(block.skeins, Skeins(block.metres));
}

// Art of `columns` x `rows` cloth cells ('a') with a 'b' stitch wherever `stitched(x, y)`; the
// top left cell is to be cloth, the first colour met.
std::vector<std::string> ArtOf(int columns, int rows, const std::function<bool(int, int)>& stitched) {
  std::vector<std::string> art(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), 'a'));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      if (stitched(x, y)) art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'b';
  return art;
}

TEST(ThreadUse, NearStitchesShareTheirTailsAndFarOnesAreStartedEachAlone) {
  // A solid block of 5,000 and a checkerboard of 5,000, each with a cloth border.
  const EntryThread block = ColourOfArt(ArtOf(102, 52, [](int x, int y) { return x > 0 && x <= 100 && y > 0 && y <= 50; }));
  const EntryThread checkerboard = ColourOfArt(ArtOf(100, 100, [](int x, int y) { return (x + y) % 2 == 1; }));
  ASSERT_EQ(block.stitches, 5000);
  ASSERT_EQ(checkerboard.stitches, 5000);
  EXPECT_EQ(checkerboard.areas, 5000);
  EXPECT_EQ(checkerboard.starts, 1) << "every stitch a diagonal step from the next";
  EXPECT_NEAR(checkerboard.metres, ThreadMetres({5000, 1, 4999 * std::numbers::sqrt2}, {}), 1e-9);
  EXPECT_GT(checkerboard.metres, block.metres);
  EXPECT_LE(checkerboard.skeins, 2 * block.skeins);

  // Stitches on a square grid, `gap` cells apart: carried up to kCarryCells, each alone beyond.
  struct Spread {
    int gap;
    long starts;  // of the 100 stitches
  };
  for (const Spread spread : {Spread{2, 1}, Spread{4, 1}, Spread{5, 100}, Spread{6, 100}}) {
    const int gap = spread.gap;
    const EntryThread grid = ColourOfArt(ArtOf(10 * gap, 10 * gap, [gap](int x, int y) { return x % gap == 1 && y % gap == 1; }));
    ASSERT_EQ(grid.stitches, 100);
    EXPECT_EQ(grid.areas, 100);
    EXPECT_EQ(grid.loneStitches, 100);
    EXPECT_EQ(grid.starts, spread.starts) << gap << " cells apart";
  }
  // Stitches 6 cells from any other of their colour cost at least 1.2 times a block stitch each.
  const auto sixApart = ArtOf(60, 60, [](int x, int y) { return x % 6 == 1 && y % 6 == 1; });
  for (const ThreadUseSettings& settings : {ThreadUseSettings{}, ThreadUseSettings{18, 1, 0}, ThreadUseSettings{11, 3, 0}}) {
    const EntryThread alone = ColourOfArt(sixApart, settings);
    const EntryThread solid = ColourOfArt(ArtOf(52, 52, [](int x, int y) { return x > 0 && x <= 50 && y > 0 && y <= 50; }), settings);
    ASSERT_EQ(solid.stitches, 2500);
    EXPECT_GE(alone.metres / static_cast<double>(alone.stitches), 1.2 * solid.metres / static_cast<double>(solid.stitches))
        << settings.fabricCount << " count, " << settings.strands;
  }
}

TEST(EntryAreas, JoinsAreasByTheShortestCarries) {
  Engine engine;
  // b (entry 0): three areas in a row, two cells of cloth between the first two and one between
  // the last two, and a fourth far below; c (entry 2): two cells a knight's move apart.
  test::OpenWithThreads(engine, test::PictureFromArt({"bbaababaaac", "aaaaaaaaaaa", "aaaaaaaaaca", "aaaaaaaaaaa",
                                                      "aaaaaaaaaaa", "aaaaaaaaaaa", "aaaaaaaaaab"},
                                                     {kWhite, ColourOf("321"), ColourOf("310")}));
  const EntryAreas shapes = CountEntryAreas(engine.GetPattern());
  EXPECT_EQ(shapes.areas[0], 4);
  EXPECT_EQ(shapes.starts[0], 2);
  EXPECT_DOUBLE_EQ(shapes.carriedSpacings[0], 3.0 + 2.0);
  EXPECT_EQ(shapes.starts[2], 1);
  EXPECT_DOUBLE_EQ(shapes.carriedSpacings[2], std::sqrt(5.0));

  // Grids narrower than a carry's reach, one column and two: carried straight down, and on a
  // slant.
  Engine narrow;
  test::OpenWithThreads(narrow, test::PictureFromArt({"b", "a", "a", "b", "a"}, {ColourOf("321"), kWhite}));
  EXPECT_EQ(CountEntryAreas(narrow.GetPattern()).starts[0], 1);
  EXPECT_DOUBLE_EQ(CountEntryAreas(narrow.GetPattern()).carriedSpacings[0], 3.0);
  test::OpenWithThreads(narrow, test::PictureFromArt({"ba", "aa", "ab"}, {ColourOf("321"), kWhite}));
  EXPECT_EQ(CountEntryAreas(narrow.GetPattern()).starts[0], 1);
  EXPECT_DOUBLE_EQ(CountEntryAreas(narrow.GetPattern()).carriedSpacings[0], std::sqrt(5.0));
}

TEST(EntryAreas, CountsFourConnectedAreasAndLoneCellsOfEachEntry) {
  Engine engine;
  // a: two areas (the left column with the bottom row, and the lone top right corner); b: one
  // winding area; c: two lone cells touching only at a corner.
  test::OpenWithThreads(engine, test::PictureFromArt({"abbba", "abcbb", "abbcb", "aaaab"},
                                                     {kWhite, ColourOf("310"), ColourOf("321")}));
  engine.OutlinePass(1);  // a pass before the count must not split or join areas
  const EntryAreas shapes = CountEntryAreas(engine.GetPattern());
  EXPECT_EQ(shapes.areas[0], 2);
  EXPECT_EQ(shapes.areas[1], 1);
  EXPECT_EQ(shapes.areas[2], 2);
  EXPECT_EQ(shapes.lone[0], 1);
  EXPECT_EQ(shapes.lone[1], 0);
  EXPECT_EQ(shapes.lone[2], 2);
  EXPECT_EQ(shapes.areas[3], 0);
  Engine empty;
  EXPECT_EQ(CountEntryAreas(empty.GetPattern()).areas[0], 0);
}

TEST(EntryThreads, CountsEachEntryWithItsThreadAndPrintedSymbolAndTheClothByItsColour) {
  Engine engine;
  EXPECT_TRUE(EntryThreads(engine.GetPattern(), {}).empty());

  // a: Black 310, b: Red 321, c: a colour between threads, d: the white background.
  const Colour between = MakeColour(200, 40, 64);
  test::OpenWithThreads(engine, test::PictureFromArt({"daab", "dabb", "dcab"},
                                                     {ColourOf("310"), ColourOf("321"), between, kWhite}));
  engine.SwapSymbols(0, 2);  // entry 0 (white) shows K2; entry 2 (321) now shows the blank
  engine.OutlinePass(1);     // the frames must not change what is counted

  // Entries by first appearance: d (white) 0, a (310) 1, b (321) 2, c (between) 3.
  const std::vector<EntryThread> entries = EntryThreads(engine.GetPattern(), {});
  ASSERT_EQ(entries.size(), 4U);
  // The white entry is the cloth, whatever the scheme shows for it: no thread, nothing to stitch,
  // blank on paper.
  EXPECT_EQ(entries[0].entry, 0);
  EXPECT_EQ(entries[0].symbol, kBlankSymbol);
  EXPECT_TRUE(entries[0].cloth);
  EXPECT_FALSE(entries[0].blankInScheme);
  EXPECT_FALSE(entries[0].thread);
  EXPECT_EQ(entries[0].cells, 3);
  EXPECT_EQ(entries[0].stitches, 0);
  EXPECT_EQ(entries[0].metres, 0.0);
  EXPECT_EQ(entries[0].skeins, 0);
  EXPECT_EQ(entries[1].symbol, 1);
  ASSERT_TRUE(entries[1].thread);
  EXPECT_EQ(entries[1].thread->number, "310");
  EXPECT_EQ(entries[1].thread->deltaE, 0.0);
  EXPECT_EQ(entries[1].stitches, 4);
  EXPECT_EQ(entries[1].areas, 2);  // the a at the bottom stands alone
  EXPECT_EQ(entries[1].loneStitches, 1);
  EXPECT_EQ(entries[1].starts, 1);  // carried a diagonal step to it
  EXPECT_DOUBLE_EQ(entries[1].metres, ThreadMetres({4, 1, std::numbers::sqrt2}, {}));
  EXPECT_EQ(entries[1].skeins, 1);
  // The red the scheme shows blank is stitched, under the first symbol no entry shows.
  EXPECT_EQ(entries[2].entry, 2);
  EXPECT_EQ(entries[2].symbol, 4);
  EXPECT_FALSE(entries[2].cloth);
  EXPECT_TRUE(entries[2].blankInScheme);
  ASSERT_TRUE(entries[2].thread);
  EXPECT_EQ(entries[2].thread->number, "321");
  EXPECT_EQ(entries[2].stitches, 4);
  ASSERT_TRUE(entries[3].thread);
  EXPECT_EQ(entries[3].thread->number, std::string(DmcRange().At(DmcRange().Nearest(between).thread).number));
  EXPECT_GT(entries[3].thread->deltaE, 0.0);
  EXPECT_EQ(entries[3].stitches, 1);

  EXPECT_THROW(EntryThreads(engine.GetPattern(), {14, 9, 20}), Error);
}

TEST(ThreadRange, FindsNumbersAndOtherNamesInAnyCaseWithOrWithoutTheBrand) {
  const ThreadRange& dmc = DmcRange();
  EXPECT_EQ(dmc.Brand(), "DMC");
  EXPECT_EQ(dmc.Find("310"), ThreadNumbered("310"));
  EXPECT_EQ(dmc.Find("DMC 310"), ThreadNumbered("310"));
  EXPECT_EQ(dmc.Find("  dmc    310 "), ThreadNumbered("310"));
  EXPECT_EQ(dmc.Find("ecru"), ThreadNumbered("Ecru"));
  EXPECT_EQ(dmc.Find("b5200"), ThreadNumbered("B5200"));
  // "Blanc" is DMC's White, not the whiter B5200.
  EXPECT_EQ(dmc.Find("DMC BLANC"), ThreadNumbered("White"));
  EXPECT_EQ(dmc.Find("blanc"), ThreadNumbered("White"));
  EXPECT_EQ(dmc.Find("Blanche"), -1);
  EXPECT_EQ(dmc.Find("9999"), -1);
  EXPECT_EQ(dmc.Find(""), -1);
}

TEST(ThreadSelection, MatchesOnlyAmongTheThreadsAllowed) {
  const ThreadRange& dmc = DmcRange();
  const ThreadSelection stash(dmc, {ThreadNumbered("321"), ThreadNumbered("310"), ThreadNumbered("310")});
  EXPECT_EQ(stash.Allowed().size(), 2U);
  EXPECT_EQ(stash.Nearest(ColourOf("3799")).thread, ThreadNumbered("310"));
  EXPECT_EQ(stash.Nearest(MakeColour(250, 10, 10)).thread, ThreadNumbered("321"));
  EXPECT_EQ(ThreadSelection(dmc).Nearest(ColourOf("3799")).thread, ThreadNumbered("3799"));
}

}  // namespace
}  // namespace kanvik
