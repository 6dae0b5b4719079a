// Which colour is the cloth, through the tool: the entry within CIEDE2000 2 of the cloth's colour
// in every path, whatever symbol the BMP scheme shows for it, and no thread ever lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/scratch_folder.h"
#include "support/tool_run.h"
#include "test_pictures.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

// The thread list's rows, each split at its commas, after the heading.
std::vector<std::vector<std::string>> LegendRows(const std::string& legend) {
  std::vector<std::vector<std::string>> rows;
  std::stringstream lines(legend);
  std::string line;
  // The first line is read and dropped, so rows[0] is the first palette entry. Empty text gives no
  // rows, because the loop's own getline then fails at once.
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    // getline removes only the line feed, so with CRLF endings the last field would otherwise keep
    // a carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream cells(line);
    // An empty cell between two commas is kept as an empty string, which IsClothRow depends on:
    // "2,0,,x" gives four fields, the third empty. An empty cell after the last comma gives no
    // field, and quotes are not treated specially.
    for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// A row of the thread list is the cloth's when it names no thread.
bool IsClothRow(const std::vector<std::string>& row) { return row.size() > 2 && row[2].empty(); }

// 32 columns of distinct colours, two rows; column `white` is white.
Picture ThirtyTwoColours(int white) {
  return test::MakePicture(32, 2, [white](int x, int) {
    if (x == white) return kWhite;
    // Red alone keeps the columns distinct, rising by 7 from 20 to 237 at x = 31, so no column but
    // `white` can be white. Green falls from 200 to 45, so neither cast overflows; blue needs the
    // modulo, as at x = 4, where 284 becomes 28.
    return MakeColour(static_cast<std::uint8_t>(20 + x * 7), static_cast<std::uint8_t>(200 - x * 5),
                      static_cast<std::uint8_t>((x * 71) % 256));
  });
}

// An OXS chart of 32 DMC threads, every cell stitched, on a pink cloth.
std::string ThirtyTwoThreadOxs() {
  const char* const numbers[] = {"310", "321", "666", "700", "703", "725", "727", "740", "743", "745", "760",
                                 "792", "796", "797", "798", "799", "800", "801", "806", "809", "813", "814",
                                 "815", "816", "817", "820", "822", "823", "824", "825", "826", "827"};
  std::string oxs = R"(<?xml version="1.0"?><chart><properties chartwidth="32" chartheight="2"/><palette>)"
                    R"(<palette_item index="0" number="cloth" name="cloth" color="F1EAED"/>)";
  // Index 0 is already the cloth, so thread i goes in at i + 1. All the threads share one colour,
  // which leaves only their numbers to tell them apart.
  for (int i = 0; i < 32; ++i)
    oxs +=
        R"(<palette_item index=")" + std::to_string(i + 1) + R"(" number="DMC )" + numbers[i] + R"(" color="000000"/>)";
  oxs += "</palette><fullstitches>";
  // Column x uses palette index x + 1 in both rows, so each thread gets two stitches and no cell
  // refers to the cloth at index 0.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 32; ++x)
      oxs += R"(<stitch x=")" + std::to_string(x) + R"(" y=")" + std::to_string(y) + R"(" palindex=")" +
             std::to_string(x + 1) + R"("/>)";
  return oxs + "</fullstitches></chart>";
}

// Each test gets its own scratch folder, where it writes its pictures and reads the tool's output.
// Legend reads k.csv from there, so call it only after a Run whose arguments include --legend
// k.csv.
class ClothTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeScratchFolder("kanvik-cloth"); }
  void TearDown() override { fs::remove_all(folder_); }

  test::ToolResult Run(const std::string& arguments) const {
    return test::RunTool(KANVIK_CLI_PATH, folder_, arguments, "");
  }
  std::vector<std::vector<std::string>> Legend() const { return LegendRows(test::FileText(folder_ / "k.csv")); }

  fs::path folder_;
};

struct ClothCase {
  const char* name;
  const char* arguments;    // after the picture
  const char* clothColour;  // the cloth row's r,g,b (the cloth's own colour), or "" for none
  // Together with the cloth row, if there is one, this comes to 8 in every case: 7 + 1 or 8 + 0.
  int stitchedRows;
};

class FlowerClothTest : public ClothTest, public testing::WithParamInterface<ClothCase> {};

// The sample's first palette colour, a purple, shows the blank in the scheme; white is entry 2.
TEST_P(FlowerClothTest, TheClothIsTheColourNearTheClothsWhateverTheSchemeShowsBlank) {
  const ClothCase& c = GetParam();
  const test::ToolResult result = Run(std::string(KANVIK_FLOWER) + " --legend k.csv --oxs k.oxs " + c.arguments);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  int stitched = 0;
  std::string cloth;
  for (const std::vector<std::string>& row : Legend()) {
    // This has to stop the test, since the code below indexes the row up to field 6.
    ASSERT_EQ(row.size(), 11U);
    if (IsClothRow(row)) {
      EXPECT_TRUE(cloth.empty()) << "one cloth at most";
      cloth = row[4] + "," + row[5] + "," + row[6];
      EXPECT_EQ(row[1], "0") << "the cloth prints blank";
    } else {
      ++stitched;
      EXPECT_NE(row[1], "0") << "entry " << row[0] << " is stitched, so it prints a symbol";
    }
  }
  EXPECT_EQ(cloth, c.clothColour);
  EXPECT_EQ(stitched, c.stitchedRows);
  // The palette keeps its cloth item at index 0 even in the cases where no row of the list is the
  // cloth's. The searched text ends before the colour, so any colour passes.
  const std::string oxs = test::FileText(folder_ / "k.oxs");
  const std::string clothItem = R"(<palette_item index="0" number="cloth" name="cloth" color=")";
  EXPECT_NE(oxs.find(clothItem), std::string::npos) << oxs;
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowerClothTest,
                         testing::Values(ClothCase{"white_by_default", "", "255,255,255", 7},
                                         ClothCase{"a_colour_near_white", "--cloth FDFDFB", "253,253,251", 7},
                                         ClothCase{"the_purple_asked_for", "--cloth '#5A28A0'", "90,40,160", 7},
                                         ClothCase{"none", "--cloth none", "", 8},
                                         ClothCase{"a_colour_far_from_every_entry", "--cloth 00FFFF", "", 8},
                                         ClothCase{"the_cloth_given_a_thread_is_stitched", "--set-thread 2:B5200", "",
                                                   8}),
                         [](const testing::TestParamInfo<ClothCase>& info) { return std::string(info.param.name); });

TEST_F(ClothTest, ThirtyTwoColoursWithTheBlankOnAStitchedOneGiveItTheExtraSymbol) {
  // Every one of the 32 symbols shows in the scheme: entry 0 blank, the white cloth entry 5 K5.
  test::WriteBytes((folder_ / "full.bmp").string(), test::Make24BitBmp(ThirtyTwoColours(5)));
  const test::ToolResult result = Run("full.bmp --legend k.csv");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::vector<std::string>> rows = Legend();
  ASSERT_EQ(rows.size(), 32U);
  // Symbols count from 0, so 32 is the 33rd. Entry 5, the cloth, holds symbol 0, and entry 0 is
  // stitched and must print something else.
  EXPECT_EQ(rows[0][1], "32") << "the 33rd symbol";
  EXPECT_FALSE(IsClothRow(rows[0]));
  EXPECT_TRUE(IsClothRow(rows[5]));
  EXPECT_EQ(rows[5][1], "0");
}

TEST_F(ClothTest, AnOxsOfThirtyTwoThreadsStitchedAllOverLosesNone) {
  test::WriteBytes((folder_ / "full.oxs").string(), [] {
    const std::string text = ThirtyTwoThreadOxs();
    return std::vector<std::uint8_t>(text.begin(), text.end());
  }());
  const test::ToolResult result = Run("full.oxs --legend k.csv --oxs again.oxs --colours 32");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // This run writes the same two file names as the one before, so the checks below read its
  // output; the --colours 32 run is checked only for its exit code.
  const test::ToolResult asItIs = Run("full.oxs --legend k.csv --oxs again.oxs");
  ASSERT_EQ(asItIs.exitCode, 0) << asItIs.err;
  const std::vector<std::vector<std::string>> rows = Legend();
  ASSERT_EQ(rows.size(), 32U);
  long stitches = 0;
  // One slot for each symbol from 0 to 32. at() throws on a larger number, which fails the test
  // instead of writing out of bounds.
  std::vector<bool> symbolSeen(33);
  for (const std::vector<std::string>& row : rows) {
    EXPECT_FALSE(IsClothRow(row)) << "entry " << row[0];
    stitches += std::stol(row[8]);
    const auto symbol = static_cast<std::size_t>(std::stoi(row[1]));
    EXPECT_FALSE(symbolSeen.at(symbol)) << "symbol " << symbol << " twice";
    symbolSeen.at(symbol) = true;
  }
  // 32 threads with two stitches each; a lost cell would lower the sum even if all the rows were
  // still there.
  EXPECT_EQ(stitches, 64);
  EXPECT_TRUE(symbolSeen[32]) << "the thread on the blank prints the 33rd symbol";
  const std::string again = test::FileText(folder_ / "again.oxs");
  EXPECT_NE(again.find(R"(number="cloth" name="cloth" color="F1EAED")"), std::string::npos) << "the file's own cloth";
  // The attribute is decimal: 57376 is 57344 (U+E000) plus symbol number 32.
  EXPECT_NE(again.find(R"(symbol="57376")"), std::string::npos) << "U+E020, the 33rd symbol";
}

}  // namespace
}  // namespace kanvik
