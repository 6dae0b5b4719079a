// OXS in kanvik-cli, through the real binary: --oxs written and read back by the tool, files of
// other writers opened with what was dropped said on one line, and the refusals with their exits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/oxs.h"
#include "oxs_fixtures.h"
#include "support/bmp_builder.h"
#include "support/scratch_folder.h"
#include "support/tool_run.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

// Each test works in a scratch folder of its own, made before it and removed with everything in it
// afterwards. Inputs go in with Put, Run starts the tool on bare file names, and the results are
// read back from the same folder, so a test can chain runs by naming an earlier run's output.
class OxsCli : public testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeScratchFolder("kanvik-oxs-cli"); }
  void TearDown() override { fs::remove_all(folder_); }

  test::ToolResult Run(const std::string& arguments) const {
    return test::RunTool(KANVIK_CLI_PATH, folder_, arguments);
  }
  void Put(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    test::WriteBytes((folder_ / name).string(), bytes);
  }
  // Parsing the written file lets the tests compare stitches and threads instead of XML text.
  OxsChart ChartIn(const std::string& name) const {
    const std::string text = test::FileText(folder_ / name);
    return ReadOxs(test::Bytes(text)).chart;
  }

  fs::path folder_;
};

// The stitches of a chart by thread number: "x,y DMC 310".
std::vector<std::string> StitchList(const OxsChart& chart) {
  // The list keeps the chart's own stitch order, so comparing two lists checks the order as well.
  std::vector<std::string> list;
  for (const OxsStitch& stitch : chart.stitches) {
    // A palindex counts from 1, so palindex 1 is palette[0]. A 0 would wrap to a huge index, and
    // nothing here checks for it.
    const OxsThread& thread = chart.palette[static_cast<std::size_t>(stitch.palindex - 1)];
    list.push_back(std::to_string(stitch.x) + "," + std::to_string(stitch.y) + " " + thread.brand + " " +
                   thread.number);
  }
  return list;
}

Picture FourColours() {
  const Colour colours[] = {kWhite, kBlack, MakeColour(200, 30, 60), MakeColour(20, 120, 60)};
  Picture picture{6, 4, {}};
  // The i / 6 term shifts each row by one colour: the rows start with colours 0, 3, 2 and 1. No
  // cell shares a side with its own colour, and each colour fills 6 of the 24 cells.
  for (int i = 0; i < 24; ++i) picture.pixels.push_back(colours[(i + i / 6) % 4]);
  return picture;
}

TEST_F(OxsCli, WrittenPatternReadsBackToTheSameStitchesAndThreads) {
  Put("four.bmp", test::Make24BitBmp(FourColours()));
  const test::ToolResult first = Run("four.bmp --swap 1:2 --fabric 16 --strands 3 --oxs four.oxs");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const test::ToolResult second = Run("four.oxs --oxs again.oxs --legend again.csv");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(second.out, "6 x 4 pixels, 3 threads and the cloth, 0 areas framed; wrote again.csv and again.oxs\n");
  const OxsChart written = ChartIn("four.oxs");
  EXPECT_EQ(written.stitchesPerInchX, 16);
  EXPECT_EQ(written.palette.front().strands, 3);
  // 24 cells less the 6 white ones.
  EXPECT_EQ(written.stitches.size(), 18U);  // the white is the cloth
  EXPECT_EQ(StitchList(ChartIn("again.oxs")), StitchList(written));
  EXPECT_EQ(ChartIn("again.oxs").cloth, written.cloth);
}

// The legend's symbol of each thread: "DMC 310" -> 4.
std::map<std::string, std::string> SymbolsByThread(const std::string& csv) {
  std::map<std::string, std::string> symbols;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the header
  // The split knows no quoting, so a comma inside one of the first three fields would shift the
  // symbol and the thread. Rows with an empty thread field are left out, and a thread listed twice
  // keeps its last symbol.
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
    if (fields.size() > 2 && !fields[2].empty()) symbols[fields[2]] = fields[1];
  }
  return symbols;
}

TEST_F(OxsCli, SwappedSymbolsAreTheSameInTheLegendOfTheFileWritten) {
  Put("four.bmp", test::Make24BitBmp(FourColours()));
  ASSERT_EQ(Run("four.bmp --swap 1:2 --swap 3:17 --oxs four.oxs --legend four.csv").exitCode, 0);
  // This run gets no --swap, so the swapped symbols have to come from the OXS file.
  ASSERT_EQ(Run("four.oxs --legend again.csv").exitCode, 0);
  const auto written = SymbolsByThread(test::FileText(folder_ / "four.csv"));
  // Without the count, two empty maps would pass as equal.
  EXPECT_EQ(written.size(), 3U);
  EXPECT_EQ(SymbolsByThread(test::FileText(folder_ / "again.csv")), written);
}

TEST_F(OxsCli, BlancIsDmcWhiteInAFileAndInSetThread) {
  Put("blanc.oxs", test::Bytes(R"(<chart><properties chartwidth="2" chartheight="1"/><palette>
      <palette_item index="1" number="DMC BLANC" color="FFFFFF"/><palette_item index="2" number="DMC 310"/>
      </palette><fullstitches><stitch x="0" y="0" palindex="1"/><stitch x="1" y="0" palindex="2"/></fullstitches>
      </chart>)"));
  ASSERT_EQ(Run("blanc.oxs --oxs white.oxs").exitCode, 0);
  EXPECT_THAT(StitchList(ChartIn("white.oxs")), testing::ElementsAre("0,0 DMC White", "1,0 DMC 310"));
  // Entry 1 is the 310 here, not the item with index 1: the stitch at 1,0 changes, and both
  // stitches end up white.
  ASSERT_EQ(Run("blanc.oxs --set-thread 1:blanc --oxs set.oxs").exitCode, 0);
  EXPECT_THAT(StitchList(ChartIn("set.oxs")), testing::ElementsAre("0,0 DMC White", "1,0 DMC White"));
}

TEST_F(OxsCli, OtherWritersFileOpensAndWhatWasDroppedIsOneLine) {
  Put("ursa.oxs", test::OxsFile("ursa-style.oxs"));
  const test::ToolResult result = Run("ursa.oxs --preview ursa.png");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "5 x 4 pixels, 3 threads and the cloth, 0 areas framed; wrote ursa.png\n");
  // The dropped elements are reported on the error stream, while the exit code and the normal
  // output stay those of a success.
  EXPECT_EQ(result.err,
            "Из схемы OXS не перенесено: частичные стежки: 2; бэкстич: 1; французские узелки: 1; бисер: 1; "
            "прочие элементы: 1\n");
}

TEST_F(OxsCli, RefusalsHaveTheirExitsAndMessages) {
  // One thread over the limit of 32, as the 501 columns below are one over 500.
  Put("many.oxs", test::Bytes(test::ChartOfThreads(33)));
  Put("broken.oxs", test::Bytes("<chart><palette>"));
  Put("wide.oxs", test::Bytes(R"(<chart><properties chartwidth="501" chartheight="1"/></chart>)"));

  const test::ToolResult tooMany = Run("many.oxs --preview many.png");
  EXPECT_EQ(tooMany.exitCode, 1);
  EXPECT_EQ(tooMany.err, "Ваша картинка более 32-х цветов\nUse --colours N (1 to 32) to reduce it to N thread colours.\n");
  // The same file opens once a reduction is asked for, so exit 1 refuses the colour count and not
  // the file; the unreadable files below exit with 3.
  EXPECT_EQ(Run("many.oxs --colours 8 --preview many.png").exitCode, 0);

  const test::ToolResult broken = Run("broken.oxs --preview broken.png");
  EXPECT_EQ(broken.exitCode, 3);
  EXPECT_EQ(broken.err, "kanvik-cli: broken.oxs: OXS pattern is not valid\n");

  const test::ToolResult wide = Run("wide.oxs --preview wide.png");
  EXPECT_EQ(wide.exitCode, 3);
  EXPECT_EQ(wide.err, "kanvik-cli: wide.oxs: Картинка больше 500 x 500 пикселов\n");

  const test::ToolResult missing = Run("missing.oxs --preview missing.png");
  EXPECT_EQ(missing.exitCode, 3);
  // Only the first line is compared, and any text after it is left unchecked.
  EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')), 
            "kanvik-cli: missing.oxs: Cannot open file " + (folder_ / "missing.oxs").string());
}

}  // namespace
}  // namespace kanvik
