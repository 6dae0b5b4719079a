#include <gtest/gtest.h>
#include <spng.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/legend.h"
#include "chart/look.h"
#include "chart/preview.h"
#include "engine/test_pictures.h"
#include "scheme/engine.h"
#include "support/opened_pattern.h"
#include "support/png_decode.h"
#include "threads/thread_match.h"
#include "threads/thread_table.h"

namespace kanvik {
namespace {

// Deliberately not a thread's own colour (321 is 199, 43, 59), so a result shows whether it came
// from the picture or from the thread.
constexpr Colour kBetweenReds = MakeColour(200, 40, 64);  // nearest: 321 Red
// Shares thread 310 with kBlack, so two entries with one thread must still be kept apart.
constexpr Colour kNearBlack = MakeColour(1, 1, 1);        // nearest: 310 Black

Engine EngineWith(const Picture& picture) {
  Engine engine;
  test::OpenWithThreads(engine, picture);
  return engine;
}

TEST(LegendCsv, ListsTheEntriesOfASmallPictureWithTheirThreadsSymbolsAndUse) {
  Engine engine =
      EngineWith(test::PictureFromArt({"aaab", "abbc", "dddc"}, {kBetweenReds, kBlack, kNearBlack, kWhite}));
  engine.SwapSymbols(1, 3);
  engine.OutlinePass(1);
  // The white entry 3 is the cloth, whatever the scheme shows for it: no thread, the cloth's
  // colour. Entry 0, which the scheme shows blank, is stitched under the first symbol no entry
  // shows. Entry 1 is two areas a diagonal step apart (its top right cell stands alone), one run
  // of thread carried between them, so it takes a little more than entry 2's two cells in a row.
  EXPECT_EQ(LegendCsv(engine.GetPattern(), {}),
            "entry,symbol,thread,name,r,g,b,delta_e,stitches,metres,skeins\r\n"
            "0,4,321,Red,199,43,59,1.76,4,0.34,1\r\n"
            "1,3,310,Black,0,0,0,0.00,3,0.32,1\r\n"
            "2,2,310,Black,0,0,0,0.16,2,0.29,1\r\n"
            "3,0,,,255,255,255,,0,0.00,0\r\n");
}

TEST(LegendCsv, RoundsMetresAndCountsSkeinsForLargeAreasAndOtherSettings) {
  // 100 x 30 cells of one colour, stitched (the blank moved to an unused entry): 3,000 stitches.
  Engine engine = EngineWith(test::MakePicture(100, 30, [](int, int) { return MakeColour(240, 234, 218); }));
  engine.SwapSymbols(0, 1);
  // Skeins round up: 95.66 m still counts as 2, while the 101.64 m of the second call needs a
  // third.
  EXPECT_EQ(LegendCsv(engine.GetPattern(), {}),
            "entry,symbol,thread,name,r,g,b,delta_e,stitches,metres,skeins\r\n"
            "0,1,Ecru,Ecru,240,234,218,0.00,3000,95.66,2\r\n");
  // 18-count, 3 strands, no waste.
  EXPECT_EQ(LegendCsv(engine.GetPattern(), {18, 3, 0}),
            "entry,symbol,thread,name,r,g,b,delta_e,stitches,metres,skeins\r\n"
            "0,1,Ecru,Ecru,240,234,218,0.00,3000,101.64,3\r\n");
}

// Covers both ways of having no stitches: an engine that never opened a picture, and one that
// opened a picture without pixels.
TEST(LegendCsv, HoldsOnlyTheHeaderWithoutStitches) {
  const std::string header = "entry,symbol,thread,name,r,g,b,delta_e,stitches,metres,skeins\r\n";
  EXPECT_EQ(LegendCsv(Engine().GetPattern(), {}), header);
  EXPECT_EQ(LegendCsv(EngineWith(Picture{}).GetPattern(), {}), header);
}

TEST(CsvField, QuotesOnlyFieldsHoldingACommaAQuoteOrALineBreak) {
  // A quote inside a field is doubled as well as enclosed, and a lone carriage return counts as a
  // line break.
  const std::pair<std::string, std::string> cases[] = {
      {"Snow White", "Snow White"},       {"", ""},
      {"Red, Bright", "\"Red, Bright\""}, {R"(say "hi")", R"("say ""hi""")"},
      {"two\nlines", "\"two\nlines\""},   {"cr\r", "\"cr\r\""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(CsvField(text), field) << text;
}

// NearestThread gives an index into DmcThreads(), not a colour. Expectations built on it follow
// the matcher, so PreviewPng's first test also pins two colours as literals.
Colour ThreadColourOf(Colour colour) {
  return DmcThreads()[static_cast<std::size_t>(NearestThread(colour).thread)].colour;
}

TEST(PreviewPng, HasOnePixelPerStitchInItsEntrysThreadColour) {
  const std::vector<Colour> colours = {kBetweenReds, kBlack, kNearBlack, kWhite, MakeColour(255, 128, 0)};
  const Picture picture = test::PictureFromArt({"aaabe", "abbce", "dddce"}, colours);
  Engine engine = EngineWith(picture);
  engine.SwapSymbols(0, 5);  // every colour stitched: the blank on an unused entry
  engine.OutlinePass(1);     // flags in the grid must not reach the pixels

  const test::DecodedPng preview = test::DecodePng(PreviewPng(engine.GetPattern()));
  ASSERT_EQ(preview.width, 5);
  ASSERT_EQ(preview.height, 3);
  EXPECT_EQ(preview.colourType, SPNG_COLOR_TYPE_INDEXED);
  ASSERT_EQ(preview.pixels.size(), picture.pixels.size());
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    EXPECT_EQ(preview.pixels[i], ThreadColourOf(picture.pixels[i])) << "pixel " << i;
  // The picture holds 200, 40, 64 here; without the symbol swap this cell would be cloth and keep
  // that colour.
  EXPECT_EQ(preview.pixels[0], MakeColour(199, 43, 59));  // 321 Red
  EXPECT_EQ(preview.pixels[3], MakeColour(0, 0, 0));      // 310 Black
}

TEST(PreviewPng, KeepsEveryCellOfAFullSizePicture) {
  // The largest step, 31, gives bytes 217, 155 and 93, so no channel carries into the next and the
  // 32 colours stay distinct.
  const Picture picture =
      test::MakePicture(500, 500, [](int x, int y) { return static_cast<Colour>((x / 7 + y / 5) % 32) * 0x070503; });
  // All 32 entries occur, so entry 0 shows the blank and its cells keep the picture's colour.
  const Engine engine = EngineWith(picture);
  const test::DecodedPng preview = test::DecodePng(PreviewPng(engine.GetPattern()));
  ASSERT_EQ(preview.width, 500);
  ASSERT_EQ(preview.height, 500);
  std::map<Colour, Colour> threadColours;
  // Matches each distinct colour once instead of once for each of the 250,000 pixels.
  for (const Colour colour : picture.pixels)
    if (!threadColours.contains(colour)) threadColours[colour] = ThreadColourOf(colour);
  threadColours[picture.pixels[0]] = picture.pixels[0];
  // Confirms that the palette is full, leaving no unused entry to take the blank.
  ASSERT_EQ(threadColours.size(), 32U);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    ASSERT_EQ(preview.pixels[i], threadColours[picture.pixels[i]]) << "pixel " << i;
}

TEST(PreviewPng, IsNoBytesWithoutStitches) {
  EXPECT_TRUE(PreviewPng(Engine().GetPattern()).empty());
  EXPECT_TRUE(PreviewPng(EngineWith(Picture{}).GetPattern()).empty());
}

TEST(LookPng, IsEachStitchACrossOfItsThreadOverTheClothAndTheClothBare) {
  const std::vector<Colour> colours = {kWhite, kBetweenReds, kNearBlack};
  Engine engine = EngineWith(test::PictureFromArt({"abc", "cba"}, colours));
  engine.OutlinePass(1);  // flags in the grid must not reach the pixels
  constexpr int kScale = 10;
  const auto check = [&](const Pattern& pattern, Colour cloth) {
    const test::DecodedPng look = test::DecodePng(LookPng(pattern, kScale));
    ASSERT_EQ(look.width, 3 * kScale);
    ASSERT_EQ(look.height, 2 * kScale);
    EXPECT_EQ(look.colourType, SPNG_COLOR_TYPE_TRUECOLOR);
    const std::string art[] = {"abc", "cba"};
    const auto at = [&](int x, int y) {
      return look.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(look.width) +
                         static_cast<std::size_t>(x)];
    };
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 3; ++column) {
        const char letter = art[row][static_cast<std::size_t>(column)];
        // The legs cross at the middle; between them, at the middle of each edge, the cloth shows.
        const Colour middle = at(column * kScale + kScale / 2, row * kScale + kScale / 2);
        const Colour edge = at(column * kScale + kScale / 2, row * kScale);
        EXPECT_EQ(edge, cloth) << column << "," << row;
        if (letter == 'a') {
          EXPECT_EQ(middle, cloth) << "the cloth entry's cells are bare cloth";
          continue;
        }
        const Colour thread = ThreadColourOf(colours[static_cast<std::size_t>(letter - 'a')]);
        for (const auto channel : {RedOf, GreenOf, BlueOf})
          EXPECT_NEAR(channel(middle), channel(thread), 50) << std::hex << middle << " for " << thread;
      }
  };
  check(engine.GetPattern(), kWhite);
  Pattern onDarkCloth = engine.GetPattern();
  onDarkCloth.clothColour = MakeColour(30, 40, 50);
  check(onDarkCloth, MakeColour(30, 40, 50));
}

TEST(StitchTile, ShadesEachLegRoundAndPutsTheLowerOneUnder) {
  constexpr int kScale = 32;
  constexpr std::size_t kSide = kScale;
  const std::vector<std::uint8_t> tile = StitchTile(kBlack, kWhite, kScale);
  ASSERT_EQ(tile.size(), kSide * kSide * 3);
  // Takes shares of the tile's side and returns the first of the pixel's three bytes, enough for
  // black thread on white: 0.3 becomes pixel 9.
  const auto grey = [&](double u, double v) {
    return tile[(static_cast<std::size_t>(v * kScale) * kScale + static_cast<std::size_t>(u * kScale)) * 3];
  };
  // The upper leg runs from the top left to the lower right, the lower from the lower left.
  const int upperMiddle = grey(0.3, 0.3);
  const int upperEdge = grey(0.38, 0.22);
  // Pixel (22, 9) mirrors the upper leg's (9, 9), so both lie on their leg's centre line and
  // differ by the shadow, not by their distance from the edge.
  const int lowerMiddle = grey(0.7, 0.3);
  EXPECT_GT(upperMiddle, upperEdge) << "a round thread is lit along its middle";
  EXPECT_GT(upperMiddle, lowerMiddle) << "the lower leg lies in the upper's shadow";
  EXPECT_LT(upperMiddle, 90) << "still a black thread";
  EXPECT_EQ(grey(0.5, 0.05), 255) << "cloth between the legs";
  EXPECT_EQ(StitchTile(std::nullopt, kWhite, kScale)[(16 * kSide + 16) * 3], 255) << "bare cloth";
}

TEST(LookPng, RefusesScalesOutOfRangeAndIsNoBytesWithoutStitches) {
  // A single cell makes the image's width equal to the scale, which the check at the largest scale
  // relies on.
  const Engine engine = EngineWith(test::PictureFromArt({"a"}, {kWhite}));
  EXPECT_THROW(LookPng(engine.GetPattern(), kLeastLookScale - 1), Error);
  EXPECT_THROW(LookPng(engine.GetPattern(), kMostLookScale + 1), Error);
  EXPECT_EQ(test::DecodePng(LookPng(engine.GetPattern(), kMostLookScale)).width, kMostLookScale);
  EXPECT_TRUE(LookPng(Engine().GetPattern(), kDefaultLookScale).empty());
  EXPECT_TRUE(LookPng(EngineWith(Picture{}).GetPattern(), kDefaultLookScale).empty());
}

}  // namespace
}  // namespace kanvik
