// OXS files that must be refused: broken XML, entities of any kind, files that name other files,
// and charts, palettes, stitch lists and files over the limits; and the largest that is taken.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/oxs.h"
#include "oxs_fixtures.h"
#include "raster/error.h"
#include "raster/over_limit.h"

namespace kanvik {
namespace {

using test::Bytes;

// A chart of the given properties, palette items and stitches.
std::string Chart(const std::string& properties, const std::string& items, const std::string& stitches) {
  // The three parts go in as they are, without escaping, so a case can put broken values in them.
  // The cloth at index 0 is always written and counts as a palette item.
  return "<?xml version=\"1.0\"?>\n<chart><properties " + properties +
         R"(/><palette><palette_item index="0" number="cloth" color="FFFFFF"/>)" + items + "</palette><fullstitches>" +
         stitches + "</fullstitches><backstitches/></chart>";
}

// Index 1 is the thread that the stitches with palindex 1 refer to.
const std::string kOneThread = R"(<palette_item index="1" number="DMC 310" color="000000"/>)";

// Zero times gives an empty string.
std::string Repeated(const std::string& text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// The message of what reading `file` throws, and whether it was the over-limit refusal.
struct Outcome {
  std::string message;
  bool overLimit = false;
};

// Handlers are tried in order, so OverLimitError must stay ahead of Error: if it is an Error too,
// the general handler would take it and the flag would be lost. A file that reads gives "(read)",
// which matches neither message, so a missing refusal shows up plainly in the failed comparison.
// Exceptions of other types pass through and fail the test.
Outcome RefusalOf(const std::vector<std::uint8_t>& file) {
  try {
    ReadOxs(file);
  } catch (const OverLimitError& error) {
    return {error.what(), true};
  } catch (const Error& error) {
    return {error.what(), false};
  }
  return {"(read)", false};
}

struct HostileCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // A std::string, not a char pointer, because a file may hold zero bytes: NotXml passes its
  // length of 6, without which it would end after three bytes.
  std::string file;
};

class OxsHostile : public testing::TestWithParam<HostileCase> {};

// The flag must stay false even for the cases that pass a limit on text, palette or stitches; the
// over-limit refusal is for the chart's sides.
TEST_P(OxsHostile, IsRefusedAsNotValid) {
  const Outcome outcome = RefusalOf(Bytes(GetParam().file));
  EXPECT_EQ(outcome.message, kOxsInvalidMessage);
  EXPECT_FALSE(outcome.overLimit);
}

// Each entity from b to f repeats the one before it many times over, so the single &f; in the
// title stands for millions of copies of a. The file itself stays tiny, and no limit on file size
// would catch it.
const std::string kBillionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE chart [
 <!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
 <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
 <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
 <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
 <!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">
 <!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">
]>
<chart><properties charttitle="&f;"/><fullstitches/><backstitches/></chart>)";

// The limit cases go just one step too far, so they follow the constants when these change. In
// NestedTooDeep the chart element adds a level to kOxsMaxDepth nested ones. In
// StitchesOverTheCells the chart has a single cell, so one stitch more than kOxsMaxStitchesPerCell
// is already too many.
INSTANTIATE_TEST_SUITE_P(
    Files, OxsHostile,
    testing::Values(
        HostileCase{"Empty", ""}, HostileCase{"NotXml", std::string("BM\x36\0\0\0", 6)},
        HostileCase{"OtherRoot", "<pattern><properties chartwidth=\"1\" chartheight=\"1\"/></pattern>"},
        HostileCase{"CutShort", Chart("chartwidth=\"2\" chartheight=\"2\"", kOneThread, "").substr(0, 120)},
        HostileCase{"UnclosedElement", "<chart><fullstitches><stitch x=\"0\" y=\"0\" palindex=\"1\"></chart>"},
        HostileCase{"JunkAfterChart", Chart("", "", "") + "<chart/>"},
        HostileCase{"UnknownEncoding", "<?xml version=\"1.0\" encoding=\"x-kanvik\"?><chart/>"},
        HostileCase{"BillionLaughs", kBillionLaughs},
        HostileCase{"InternalEntity", "<!DOCTYPE chart [<!ENTITY t \"Rose\">]><chart><properties charttitle=\"&t;\"/>"
                                      "</chart>"},
        HostileCase{"ExternalEntity",
                    "<!DOCTYPE chart [<!ENTITY t SYSTEM \"file:///etc/passwd\">]><chart><properties "
                    "chartwidth=\"1\" chartheight=\"1\"/><palette><palette_item index=\"1\" name=\"&t;\" "
                    "color=\"000000\"/></palette></chart>"},
        HostileCase{"ParameterEntity",
                    "<!DOCTYPE chart [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]><chart/>"},
        HostileCase{"ExternalSubset",
                    "<!DOCTYPE chart SYSTEM \"file:///etc/passwd\"><chart><properties charttitle=\"&t;\"/></chart>"},
        HostileCase{"PublicExternalSubset", "<!DOCTYPE chart PUBLIC \"-//x//y\" \"http://example.org/x.dtd\"><chart/>"},
        HostileCase{"UndeclaredEntity", "<chart><properties charttitle=\"&t;\"/></chart>"},
        HostileCase{"ZeroWidth", Chart("chartwidth=\"0\" chartheight=\"5\"", "", "")},
        HostileCase{"NegativeHeight", Chart("chartwidth=\"5\" chartheight=\"-5\"", "", "")},
        HostileCase{"WidthNoNumber", Chart("chartwidth=\"wide\" chartheight=\"5\"", "", "")},
        HostileCase{"ColourNoHex", Chart("", R"(<palette_item index="1" number="DMC 310" color="black"/>)", "")},
        HostileCase{"NegativeIndex", Chart("", R"(<palette_item index="-1" number="DMC 310" color="000000"/>)", "")},
        HostileCase{"StitchWithoutThread", Chart("", kOneThread, "<stitch x=\"0\" y=\"0\"/>")},
        HostileCase{"StitchPlaceNoNumber", Chart("", kOneThread, "<stitch x=\"left\" y=\"0\" palindex=\"1\"/>")},
        HostileCase{"StitchNegativeThread", Chart("", kOneThread, "<stitch x=\"0\" y=\"0\" palindex=\"-1\"/>")},
        HostileCase{"NestedTooDeep", "<chart>" + Repeated("<a>", kOxsMaxDepth) + Repeated("</a>", kOxsMaxDepth) +
                                         "</chart>"},
        HostileCase{"TitleOverTheLimit",
                    Chart("charttitle=\"" + std::string(kOxsMaxTextBytes + 1, 'x') + "\"", "", "")},
        HostileCase{"ThreadNameOverTheLimit",
                    Chart("", "<palette_item index=\"1\" color=\"000000\" name=\"" +
                                  std::string(kOxsMaxTextBytes + 1, 'x') + "\"/>", "")},
        HostileCase{"PaletteOverTheLimit",
                    Chart("", Repeated(kOneThread, kOxsMaxPaletteItems), "")},  // with the cloth, one item over
        HostileCase{"StitchesOverTheCells",
                    Chart("chartwidth=\"1\" chartheight=\"1\"", kOneThread,
                          Repeated(R"(<stitch x="0" y="0" palindex="1"/>)", kOxsMaxStitchesPerCell + 1))}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// One side over is enough, whichever it is. With both at the largest 32-bit int, width times
// height would not fit in an int, and the answer must still be the size refusal.
TEST(OxsLimits, ChartOverFiveHundredASideGetsTheSizeRefusal) {
  for (const char* properties : {R"(chartwidth="501" chartheight="1")", R"(chartwidth="1" chartheight="501")",
                                 R"(chartwidth="2147483647" chartheight="2147483647")"}) {
    const Outcome outcome = RefusalOf(Bytes(Chart(properties, "", "")));
    EXPECT_EQ(outcome.message, kPictureTooLargeMessage) << properties;
    EXPECT_TRUE(outcome.overLimit) << properties;
  }
  // A side that is no int at all is no size.
  EXPECT_EQ(RefusalOf(Bytes(Chart("chartwidth=\"99999999999999999999\" chartheight=\"1\"", "", ""))).message,
            kOxsInvalidMessage);
}

// 500 x 500 gives 250000 stitches. At 32 characters plus the digits of x and y, they take about
// 9.4 million bytes, so kOxsMaxFileBytes has to stay above that for this chart to be read.
TEST(OxsLimits, TheLargestChartWithAStitchInEveryCellIsTaken) {
  std::string stitches;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x)
      stitches += R"(<stitch x=")" + std::to_string(x) + R"(" y=")" + std::to_string(y) + R"(" palindex="1"/>)";
  const OxsRead read = ReadOxs(Bytes(Chart(R"(chartwidth="500" chartheight="500")", kOneThread, stitches)));
  EXPECT_EQ(read.chart.stitches.size(), 250000U);
}

TEST(OxsLimits, FileOverTheSizeLimitIsRefusedUnread) {
  // A valid chart padded with spaces to one byte over the limit.
  std::string file = Chart(R"(chartwidth="1" chartheight="1")", "", "");
  // Spaces after the root element are valid XML, so the length is the only thing wrong with the
  // file.
  file.resize(kOxsMaxFileBytes + 1, ' ');
  EXPECT_EQ(RefusalOf(Bytes(file)).message, kOxsInvalidMessage);
  // Cutting one space off brings it to exactly the limit, which is still accepted.
  file.resize(kOxsMaxFileBytes);
  EXPECT_NO_THROW(ReadOxs(Bytes(file)));
}

// A document type alone is no reason to refuse: this one declares an element and no entity, and
// the title after it is read as usual.
TEST(OxsHostileFiles, ADocumentTypeOfNoEntitiesIsTaken) {
  const OxsRead read = ReadOxs(Bytes(
      "<!DOCTYPE chart [<!ELEMENT chart ANY>]><chart><properties chartwidth=\"1\" chartheight=\"1\" "
      "charttitle=\"t\"/></chart>"));
  EXPECT_EQ(read.chart.title, "t");
}

}  // namespace
}  // namespace kanvik
