// A pattern out to OXS and back through the intake both programs share: the same stitches in
// the same threads; and a chart of other writers made into a picture: the range's threads with
// the range's colours, the others with the file's, the cloth kept apart from every thread.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/oxs.h"
#include "formats/oxs_pattern.h"
#include "intake/intake.h"
#include "intake/oxs_intake.h"
#include "oxs_fixtures.h"
#include "raster/error.h"
#include "scheme/engine.h"
#include "support/bmp_builder.h"
#include "support/scratch_folder.h"
#include "threads/thread_range.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

// What a cell is stitched in: "DMC 310", or "cloth".
std::string StitchOf(const Pattern& pattern, int x, int y) {
  const int entry = pattern.model.grid.EntryAt(x, y);
  if (entry == pattern.ClothEntry()) return "cloth";
  const auto& thread = pattern.threads[static_cast<std::size_t>(entry)];
  return thread ? pattern.brand + " " + thread->number : "(no thread)";
}

std::vector<std::string> StitchesOf(const Pattern& pattern) {
  std::vector<std::string> stitches;
  for (int y = 0; y < pattern.Rows(); ++y)
    for (int x = 0; x < pattern.Columns(); ++x) stitches.push_back(StitchOf(pattern, x, y));
  return stitches;
}

// The symbol each cell has on the printed chart, the one an OXS file carries. (Where a stitched
// colour shows the blank in the BMP scheme, the scheme's symbols cannot come back from the file.)
std::vector<int> SymbolsOf(const Pattern& pattern) {
  const std::array<int, kPaletteSize> printed = pattern.PrintedSymbols();
  std::vector<int> symbols;
  for (int y = 0; y < pattern.Rows(); ++y)
    for (int x = 0; x < pattern.Columns(); ++x)
      symbols.push_back(printed[static_cast<std::size_t>(pattern.model.grid.EntryAt(x, y))]);
  return symbols;
}

// The symbol each cell shows in the scheme.
std::vector<int> SchemeSymbolsOf(const Pattern& pattern) {
  std::vector<int> symbols;
  for (int y = 0; y < pattern.Rows(); ++y)
    for (int x = 0; x < pattern.Columns(); ++x)
      symbols.push_back(pattern.symbols.SymbolNumber(pattern.model.grid.EntryAt(x, y)));
  return symbols;
}

// A picture of DMC's own colours and others beside them, 7 x 5.
Picture MixedPicture() {
  const std::vector<Colour> colours = {MakeColour(0, 0, 0),       MakeColour(255, 255, 255), MakeColour(0x12, 0x80, 0x3A),
                                       MakeColour(200, 30, 60),   MakeColour(252, 251, 248), MakeColour(90, 90, 200)};
  Picture picture{7, 5, {}};
  for (int i = 0; i < 35; ++i) picture.pixels.push_back(colours[static_cast<std::size_t>((i * 7 + i / 3) % 6)]);
  return picture;
}

class OxsPatternTrip : public testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeScratchFolder("kanvik-oxs"); }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // The pattern as the engine holds it once opened, swaps done.
  Pattern Opened(const std::string& file, const IntakeSettings& settings, bool swap) {
    Intake intake = TakeIn(file, settings);
    engine_.Open(std::move(intake.pattern), intake.picture, intake.symbols);
    if (swap) engine_.SwapSymbols(1, 2);
    return engine_.GetPattern();
  }

  // The pattern written as OXS and taken in again.
  Intake ThroughOxs(const Pattern& pattern) const {
    const std::string file = Path("trip.oxs");
    test::WriteBytes(file, OxsBytes(OxsChartOf(pattern, 14, 2)));
    return TakeIn(file, {});
  }

  // The pattern written as OXS, then opened as the programs open it.
  Pattern Reopened(const Pattern& pattern) {
    Intake read = ThroughOxs(pattern);
    engine_.Open(std::move(read.pattern), read.picture, read.symbols);
    return engine_.GetPattern();
  }

  fs::path folder_;
  Engine engine_;
};

TEST_F(OxsPatternTrip, PictureTakenAsItIsComesBackStitchForStitch) {
  test::WriteBytes(Path("mixed.bmp"), test::Make24BitBmp(MixedPicture()));
  const Pattern written = Opened(Path("mixed.bmp"), {}, true);
  const Intake read = ThroughOxs(written);
  EXPECT_EQ(StitchesOf(read.pattern), StitchesOf(written));
  EXPECT_EQ(read.pattern.ClothColour(), written.ClothColour());
  EXPECT_TRUE(read.dropped.empty());
}

TEST_F(OxsPatternTrip, SymbolsSwappedBeforeSavingComeBack) {
  test::WriteBytes(Path("mixed.bmp"), test::Make24BitBmp(MixedPicture()));
  Opened(Path("mixed.bmp"), {}, true);
  engine_.SwapSymbols(3, 20);  // a symbol no entry of the picture showed
  const Pattern written = engine_.GetPattern();
  const Pattern read = Reopened(written);
  EXPECT_EQ(StitchesOf(read), StitchesOf(written));
  EXPECT_EQ(SymbolsOf(read), SymbolsOf(written));
}

TEST_F(OxsPatternTrip, TitleAuthorAndCopyrightComeBack) {
  test::WriteBytes(Path("mixed.bmp"), test::Make24BitBmp(MixedPicture()));
  Pattern written = Opened(Path("mixed.bmp"), {}, false);
  written.title = "Маки";
  written.author = "Анна К.";
  written.copyright = "© 2026 Анна К.";
  const Intake read = ThroughOxs(written);
  EXPECT_EQ(read.pattern.title, "Маки");  // not the name of the file, trip.oxs
  EXPECT_EQ(read.pattern.author, written.author);
  EXPECT_EQ(read.pattern.copyright, written.copyright);
}

TEST_F(OxsPatternTrip, AChartWithoutATitleTakesTheFilesName) {
  const std::string chart = R"(<chart><properties chartwidth="1" chartheight="1" %s/></chart>)";
  for (const std::string title : {"", R"(charttitle="")", R"(charttitle="   ")"}) {
    std::string text = chart;
    text.replace(text.find("%s"), 2, title);
    test::WriteBytes(Path("untitled.oxs"), test::Bytes(text));
    const Intake read = TakeIn(Path("untitled.oxs"), {});
    EXPECT_EQ(read.pattern.title, "untitled.oxs") << title;
    EXPECT_EQ(read.pattern.author, "") << title;
  }
  test::WriteBytes(Path("piggies.oxs"), test::OxsFile("ursa-style.oxs"));
  IntakeSettings reduced;
  reduced.colours = 2;
  for (const IntakeSettings& settings : {IntakeSettings{}, reduced}) {
    const Intake read = TakeIn(Path("piggies.oxs"), settings);
    EXPECT_EQ(read.pattern.title, "Piggies & friends");
    EXPECT_EQ(read.pattern.author, "Unknown");
    EXPECT_EQ(read.pattern.copyright, "by someone");
  }
}

TEST_F(OxsPatternTrip, ReducedPhotoOnClothComesBackStitchForStitch) {
  test::WriteBytes(Path("mixed.bmp"), test::Make24BitBmp(MixedPicture()));
  IntakeSettings settings;
  settings.colours = 4;
  const Pattern written = Opened(Path("mixed.bmp"), settings, false);
  ASSERT_GE(written.ClothEntry(), 0);
  const Intake read = ThroughOxs(written);
  EXPECT_EQ(StitchesOf(read.pattern), StitchesOf(written));
  EXPECT_EQ(read.pattern.ClothColour(), written.ClothColour());
  // The symbols chosen to read for the photo, not chosen again for the chart.
  EXPECT_EQ(SymbolsOf(Reopened(written)), SymbolsOf(written));
}

TEST_F(OxsPatternTrip, WhatIsWrittenIsWhatThePatternShows) {
  test::WriteBytes(Path("mixed.bmp"), test::Make24BitBmp(MixedPicture()));
  const Pattern pattern = Opened(Path("mixed.bmp"), {}, true);
  const OxsChart chart = OxsChartOf(pattern, 16, 3);
  EXPECT_EQ(chart.width, 7);
  EXPECT_EQ(chart.height, 5);
  EXPECT_EQ(chart.title, "mixed.bmp");
  EXPECT_EQ(chart.stitchesPerInchX, 16);
  EXPECT_EQ(chart.cloth, pattern.ClothColour());
  // The cloth's entry is no thread and has no stitches; every other cell has one.
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  EXPECT_EQ(chart.stitches.size(), 35U - static_cast<std::size_t>(cells[static_cast<std::size_t>(pattern.ClothEntry())]));
  ASSERT_EQ(chart.palette.size(), 5U);
  for (const OxsThread& thread : chart.palette) {
    EXPECT_EQ(thread.brand, "DMC");
    EXPECT_EQ(thread.strands, 3);
    EXPECT_EQ(thread.symbolFont, kOxsSymbolFont);
  }
  // Each thread's symbol is the one its entry has on the printed chart after the swap of 1 and 2.
  const std::array<int, kPaletteSize> printed = pattern.PrintedSymbols();
  for (const OxsStitch& stitch : chart.stitches) {
    const auto entry = static_cast<std::size_t>(pattern.model.grid.EntryAt(stitch.x, stitch.y));
    EXPECT_EQ(chart.palette[static_cast<std::size_t>(stitch.palindex - 1)].symbol, kOxsFirstSymbolCode + printed[entry]);
  }
}

TEST(OxsPicture, RangeThreadsTakeTheRangeColourAndOthersTheFilesOwn) {
  const ThreadRange& dmc = DmcRange();
  const OxsRead read = ReadOxs(test::OxsFile("ursa-style.oxs"));
  const OxsPicture oxs = PictureOfOxs(read, dmc);
  // DMC 310 is 2C3225 in the file, the table's black in the picture; Anchor 403 keeps its colour.
  EXPECT_EQ(oxs.picture.At(0, 0), dmc.At(dmc.Find("310")).colour);
  EXPECT_EQ(oxs.picture.At(1, 0), dmc.At(dmc.Find("3865")).colour);
  EXPECT_EQ(oxs.picture.At(4, 3), MakeColour(0x1E, 0x1E, 0x1E));
  EXPECT_EQ(oxs.picture.At(2, 2), MakeColour(0xF5, 0xF0, 0xE1));  // the stitch on the cloth is none
  EXPECT_EQ(oxs.cloth, MakeColour(0xF5, 0xF0, 0xE1));
  EXPECT_TRUE(oxs.clothCells);
  EXPECT_EQ(oxs.dropped, read.dropped);
}

TEST(OxsPicture, ClothOfAThreadsColourStaysApartFromIt) {
  // White cloth, and Snow White (the table's FFFFFF) stitched on it.
  const OxsRead read = ReadOxs(test::Bytes(R"(<chart><properties chartwidth="2" chartheight="1"/><palette>
      <palette_item index="0" number="cloth" color="FFFFFF"/><palette_item index="1" number="DMC B5200" color="FFFFFF"/>
      </palette><fullstitches><stitch x="0" y="0" palindex="1"/></fullstitches></chart>)"));
  const OxsPicture oxs = PictureOfOxs(read, DmcRange());
  EXPECT_EQ(oxs.picture.At(0, 0), kWhite);
  EXPECT_NE(oxs.picture.At(1, 0), kWhite);
  const Pattern pattern = PatternOfOxs(oxs.picture, oxs, ThreadSelection(DmcRange()));
  EXPECT_EQ(StitchOf(pattern, 0, 0), "DMC B5200");
  EXPECT_EQ(StitchOf(pattern, 1, 0), "cloth");
  EXPECT_EQ(pattern.ClothColour(), kWhite);
}

TEST(OxsPicture, ChartStitchedAllOverKeepsEveryStitch) {
  const OxsRead read = ReadOxs(test::Bytes(R"(<chart><properties chartwidth="1" chartheight="1"/><palette>
      <palette_item index="1" number="DMC 310" color="000000"/></palette>
      <fullstitches><stitch x="0" y="0" palindex="1"/></fullstitches></chart>)"));
  const OxsPicture oxs = PictureOfOxs(read, DmcRange());
  EXPECT_FALSE(oxs.clothCells);
  const Pattern pattern = PatternOfOxs(oxs.picture, oxs, ThreadSelection(DmcRange()));
  EXPECT_EQ(StitchOf(pattern, 0, 0), "DMC 310");
  EXPECT_EQ(pattern.ClothColour(), kWhite);
}

TEST(OxsPicture, PastThirtyTwoColoursGetsTheDesignedRefusal) {
  for (const int count : {32, 33}) {
    const OxsPicture oxs = PictureOfOxs(ReadOxs(test::Bytes(test::ChartOfThreads(count))), DmcRange());
    if (count == 32) {
      EXPECT_NO_THROW(PatternOfOxs(oxs.picture, oxs, ThreadSelection(DmcRange())));
    } else {
      EXPECT_THROW(PatternOfOxs(oxs.picture, oxs, ThreadSelection(DmcRange())), TooManyColoursError);
    }
  }
}

TEST(OxsPicture, BlancIsDmcWhiteNotTheWhiterB5200) {
  const OxsRead read = ReadOxs(test::Bytes(R"(<chart><properties chartwidth="2" chartheight="1"/><palette>
      <palette_item index="0" number="cloth" color="FFFFFF"/>
      <palette_item index="1" number="DMC    BLANC" name="White" color="FFFFFF"/></palette>
      <fullstitches><stitch x="0" y="0" palindex="1"/></fullstitches></chart>)"));
  const OxsPicture oxs = PictureOfOxs(read, DmcRange());
  const Pattern pattern = PatternOfOxs(oxs.picture, oxs, ThreadSelection(DmcRange()));
  EXPECT_EQ(StitchOf(pattern, 0, 0), "DMC White");
  EXPECT_EQ(StitchOf(pattern, 1, 0), "cloth");
}

// A 3 x 1 chart on white: DMC 310, DMC 321, the cloth; `items` are the two threads' symbol and
// font attributes, and a third item of 310's colour, stitched in the last cell when `third`.
Pattern PatternOfSymbols(const std::array<std::string, 3>& items, bool third = false) {
  const OxsRead read = ReadOxs(test::Bytes(
      R"(<chart><properties chartwidth="3" chartheight="1"/><palette><palette_item index="1" number="DMC 310" )" +
      items[0] + R"(/><palette_item index="2" number="DMC 321" )" + items[1] +
      R"(/><palette_item index="3" number="310" )" + items[2] +
      R"(/></palette><fullstitches><stitch x="0" y="0" palindex="1"/><stitch x="1" y="0" palindex="2"/>)" +
      (third ? R"(<stitch x="2" y="0" palindex="3"/>)" : "") + "</fullstitches></chart>"));
  const OxsPicture oxs = PictureOfOxs(read, DmcRange());
  return PatternOfOxs(oxs.picture, oxs, ThreadSelection(DmcRange()));
}

std::string OurSymbol(int number) {
  return R"(fontname="KanvikSymbols" symbol=")" + std::to_string(kOxsFirstSymbolCode + number) + R"(")";
}

TEST(OxsSymbols, AChartOfOursShowsItsOwnSymbols) {
  const Pattern ours = PatternOfSymbols({OurSymbol(5), OurSymbol(9), OurSymbol(7)});
  EXPECT_EQ(SchemeSymbolsOf(ours), (std::vector<int>{5, 9, kBlankSymbol}));
  // The 33rd symbol is printed for an entry that shows the blank in the scheme.
  EXPECT_EQ(SchemeSymbolsOf(PatternOfSymbols({OurSymbol(32), OurSymbol(9), OurSymbol(7)})),
            (std::vector<int>{kBlankSymbol, 9, 1}));
  // Two threads of one colour are one entry, with the first one's symbol.
  EXPECT_EQ(SchemeSymbolsOf(PatternOfSymbols({OurSymbol(5), OurSymbol(9), OurSymbol(7)}, true)),
            (std::vector<int>{5, 9, 5}));
}

TEST(OxsSymbols, SymbolsThatAreNotOursAreChosenAsForAnyChart) {
  const SymbolAssignment chosen = PatternOfSymbols({"", "", ""}).symbols;
  const std::array<std::string, 3> notOurs[] = {
      {OurSymbol(5), OurSymbol(5), ""},                                        // two threads, one symbol
      {OurSymbol(5), R"(fontname="Cross Stitch Pro Platinum" symbol="57353")", ""},  // another font
      {OurSymbol(5), R"(symbol="57353")", ""},                                 // no font
      {OurSymbol(5), OurSymbol(kBlankSymbol), ""},                             // the blank for a thread
      {OurSymbol(5), OurSymbol(33), ""},                                       // past the 33rd
      {OurSymbol(5), OurSymbol(9), R"(symbol="65")"},  // a thread not ours, though unstitched
  };
  for (const auto& items : notOurs) EXPECT_EQ(PatternOfSymbols(items).symbols, chosen) << items[1] << items[2];
}

TEST(OxsDropped, OneLineForTheTool) {
  EXPECT_EQ(OxsDroppedLine({}), "");
  EXPECT_EQ(OxsDroppedLine({"бэкстич: 3", "бисер: 1"}), "Из схемы OXS не перенесено: бэкстич: 3; бисер: 1");
}

}  // namespace
}  // namespace kanvik
