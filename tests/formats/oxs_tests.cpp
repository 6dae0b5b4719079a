// OXS out and in at the level of the chart: what the writer lays out, a chart read back as it was
// written, files in other writers' styles with what is dropped from them, and the stitches that
// are skipped.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/oxs.h"
#include "oxs_fixtures.h"
#include "raster/error.h"

namespace kanvik {

// Field by field, so that a failure names what differs.
bool operator==(const OxsThread& a, const OxsThread& b) {
  // Covers the seven members that PrintTo below also prints, so a mismatch in any of them shows in
  // the failure message.
  return a.brand == b.brand && a.number == b.number && a.name == b.name && a.colour == b.colour &&
         a.strands == b.strands && a.symbol == b.symbol && a.symbolFont == b.symbolFont;
}
// Declared in kanvik and not in the unnamed namespace below: gtest compares vector elements and
// ElementsAre arguments from its own templates, which find this operator by argument-dependent
// lookup in the namespace of OxsStitch.
bool operator==(const OxsStitch& a, const OxsStitch& b) {
  return a.x == b.x && a.y == b.y && a.palindex == b.palindex;
}
// gtest finds PrintTo by the same lookup. The colour goes out in hex to match the six-digit form
// of the files, and std::dec is restored because strands and symbol follow on the same stream.
void PrintTo(const OxsThread& t, std::ostream* out) {
  *out << "{" << t.brand << "|" << t.number << "|" << t.name << "|" << std::hex << t.colour << std::dec << "|"
       << t.strands << "|" << t.symbol << "|" << t.symbolFont << "}";
}
void PrintTo(const OxsStitch& s, std::ostream* out) { *out << "(" << s.x << "," << s.y << ":" << s.palindex << ")"; }

namespace {

using test::OxsFile;
using test::OxsText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

OxsThread Thread(std::string brand, std::string number, std::string name, Colour colour, int strands, int symbol,
                 std::string font) {
  // The values are listed in the member order of OxsThread, as aggregate initialisation needs.
  return {std::move(brand), std::move(number), std::move(name), colour, strands, symbol, std::move(font)};
}

// Shared by the writer and round trip tests, which spell out its values in their expected text, so
// a change here must be carried over to them.
OxsChart ThreeThreadChart() {
  OxsChart chart;
  chart.width = 4;
  chart.height = 3;
  // The quotes, ampersand and angle brackets need escaping inside an attribute. Tab and newline
  // must go out as character references, since an XML parser turns the bare characters into
  // spaces.
  chart.title = "Роза & <мак> \"1\" 'a'\tb\nc";
  chart.author = "Анна";
  chart.copyright = "© 2026 Анна";
  chart.stitchesPerInchX = 14;
  // Differs from the horizontal count so that swapping or dropping one of the two shows. 16.5 is
  // exact in binary, so the round trip can compare with plain equality.
  chart.stitchesPerInchY = 16.5;
  chart.cloth = MakeColour(0xF5, 0xF0, 0xE1);
  chart.palette = {
      Thread("DMC", "310", "Black", MakeColour(0, 0, 0), 2, kOxsFirstSymbolCode + 1, kOxsSymbolFont),
      Thread("DMC", "B5200", "Snow White", MakeColour(0xFF, 0xFF, 0xFF), 2, kOxsFirstSymbolCode + 2, kOxsSymbolFont),
      Thread("Anchor", "403", "Black & blue", MakeColour(0x12, 0x34, 0x56), 1, kOxsFirstSymbolCode + 7,
             kOxsSymbolFont),
  };
  // The third member counts palette entries from 1, so {1, 1, 3} is stitched in palette[2], Anchor
  // 403. In the last row x = 3 comes before x = 0, which makes the round trip also check that
  // stitches keep their given order.
  chart.stitches = {{0, 0, 1}, {3, 0, 2}, {1, 1, 3}, {3, 2, 1}, {0, 2, 3}};
  return chart;
}

TEST(OxsWriter, LaysTheChartOutAsTheFormatDescribes) {
  const std::string text = OxsText(OxsBytes(ThreeThreadChart()));
  EXPECT_THAT(text, testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chart>\n<format comments01="));
  EXPECT_THAT(text, HasSubstr("<properties oxsversion=\"1.0\" software=\"Kanvik\" software_version=\""));
  // palettecount is 3: the cloth item, written at index 0, is not counted.
  EXPECT_THAT(text, HasSubstr("chartwidth=\"4\" chartheight=\"3\" charttitle=\"Роза &amp; &lt;мак&gt; &quot;1&quot; "
                              "'a'&#9;b&#10;c\" author=\"Анна\" copyright=\"© 2026 Анна\" stitchesperinch=\"14\" "
                              "stitchesperinch_y=\"16.5\" palettecount=\"3\"/>"));
  // The cloth takes index 0 and the threads follow from 1, which is why a stitch's palindex can be
  // written unchanged. Symbol 57345 is kOxsFirstSymbolCode + 1, the code given to DMC 310.
  EXPECT_THAT(text, HasSubstr("<palette>\n<palette_item index=\"0\" number=\"cloth\" name=\"cloth\" color=\"F5F0E1\"/>\n"
                              "<palette_item index=\"1\" number=\"DMC 310\" name=\"Black\" color=\"000000\" "
                              "strands=\"2\" symbol=\"57345\" fontname=\"KanvikSymbols\"/>\n"));
  EXPECT_THAT(text, HasSubstr("number=\"Anchor 403\" name=\"Black &amp; blue\" color=\"123456\" strands=\"1\""));
  EXPECT_THAT(text, HasSubstr("<fullstitches>\n<stitch x=\"0\" y=\"0\" palindex=\"1\"/>\n"));
  // Sections with nothing in them are still written, as empty elements in this order.
  EXPECT_THAT(text, testing::EndsWith("</fullstitches>\n<backstitches/>\n<partstitches/>\n"
                                      "<ornaments_inc_knots_and_beads/>\n</chart>\n"));
}

TEST(OxsWriter, TextThatIsNoXmlIsMadeSafe) {
  OxsChart chart = ThreeThreadChart();
  // The literal is split because a hex escape takes in every hex digit after it: \x01 directly
  // followed by b would be read as one escape. The six bytes are a, 01, b, FF, c, C3.
  chart.title = std::string("a\x01" "b\xFF" "c\xC3", 6);  // a control character, a stray byte, a cut sequence
  const std::string text = OxsText(OxsBytes(chart));
  // The control character vanishes, while the stray byte and the cut sequence each become U+FFFD,
  // the bytes EF BF BD.
  EXPECT_THAT(text, HasSubstr("charttitle=\"ab\xEF\xBF\xBD" "c\xEF\xBF\xBD\""));
  EXPECT_EQ(ReadOxs(OxsBytes(chart)).chart.title, "ab\xEF\xBF\xBD" "c\xEF\xBF\xBD");
}

TEST(OxsWriter, RefusesStitchesOutsideTheChartOrPalette) {
  // Each stitch breaks one limit of the 4 x 3 chart with three threads: x one past the last
  // column, a negative y, palindex 0, which is the cloth, and palindex 4, one past the last
  // thread.
  for (const OxsStitch stitch : {OxsStitch{4, 0, 1}, OxsStitch{0, -1, 1}, OxsStitch{0, 0, 0}, OxsStitch{0, 0, 4}}) {
    OxsChart chart = ThreeThreadChart();
    chart.stitches.push_back(stitch);
    // EXPECT_THROW checks only the type, so the inner catch checks the message and rethrows for
    // the outer check to see the same error.
    EXPECT_THROW(
        {
          try {
            OxsBytes(chart);
          } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "Range check error");
            throw;
          }
        },
        Error);
  }
}

TEST(OxsRoundTrip, ChartReadsBackAsWritten) {
  const OxsChart written = ThreeThreadChart();
  const OxsRead read = ReadOxs(OxsBytes(written));
  EXPECT_EQ(read.chart.width, written.width);
  EXPECT_EQ(read.chart.height, written.height);
  EXPECT_EQ(read.chart.title, written.title);
  EXPECT_EQ(read.chart.author, written.author);
  EXPECT_EQ(read.chart.copyright, written.copyright);
  EXPECT_EQ(read.chart.stitchesPerInchX, written.stitchesPerInchX);
  EXPECT_EQ(read.chart.stitchesPerInchY, written.stitchesPerInchY);
  EXPECT_EQ(read.chart.cloth, written.cloth);
  // Compared through the operators above, order included, so brand and number must come apart
  // again from the single number attribute, as in "Anchor 403".
  EXPECT_EQ(read.chart.palette, written.palette);
  EXPECT_EQ(read.chart.stitches, written.stitches);
  EXPECT_THAT(read.dropped, IsEmpty());
}

TEST(OxsRoundTrip, ChartWithoutStitchesOrThreads) {
  OxsChart empty;
  empty.width = 500;
  empty.height = 1;
  const OxsRead read = ReadOxs(OxsBytes(empty));
  EXPECT_EQ(read.chart.width, 500);
  EXPECT_EQ(read.chart.height, 1);
  EXPECT_THAT(read.chart.palette, IsEmpty());
  EXPECT_THAT(read.chart.stitches, IsEmpty());
}

TEST(OxsReader, UrsaStyleKeepsFullStitchesAndCountsTheRest) {
  const OxsRead read = ReadOxs(OxsFile("ursa-style.oxs"));
  EXPECT_EQ(read.chart.width, 5);
  EXPECT_EQ(read.chart.height, 4);
  EXPECT_EQ(read.chart.title, "Piggies & friends");
  EXPECT_EQ(read.chart.author, "Unknown");
  EXPECT_EQ(read.chart.copyright, "by someone");
  EXPECT_EQ(read.chart.cloth, MakeColour(0xF5, 0xF0, 0xE1));
  // Colours are the file's own at this level, 2C3225 for DMC 310; the range's colour is put in
  // only by PictureOfOxs.
  EXPECT_THAT(read.chart.palette,
              ElementsAre(Thread("DMC", "310", "Black", MakeColour(0x2C, 0x32, 0x25), 2, 65, ""),
                          Thread("DMC", "3865", "Winter White", MakeColour(0xF9, 0xF7, 0xF1), 2, 66, ""),
                          Thread("Anchor", "403", "Black", MakeColour(0x1E, 0x1E, 0x1E), 1, 67, "")));
  // The stitch on the cloth (palindex 0) is no stitch.
  EXPECT_THAT(read.chart.stitches, ElementsAre(OxsStitch{0, 0, 1}, OxsStitch{1, 0, 2}, OxsStitch{4, 3, 3}));
  // One line for each kind of loss, with its count.
  EXPECT_THAT(read.dropped, ElementsAre("частичные стежки: 2", "бэкстич: 1", "французские узелки: 1", "бисер: 1",
                                        "прочие элементы: 1"));
}

TEST(OxsReader, PlatinumStyleSymbolCharactersCommaDecimalsAndABlend) {
  const OxsRead read = ReadOxs(OxsFile("platinum-style.oxs"));
  EXPECT_EQ(read.chart.stitchesPerInchX, 14.0);
  EXPECT_EQ(read.chart.stitchesPerInchY, 16.5);
  // Symbols are held as character codes, so '@' is 64 and the second thread's 0x2665 does not fit
  // in a byte.
  const std::string font = "Cross Stitch Pro Platinum";
  // The blend keeps its first thread, with the colour the file gives the item.
  EXPECT_THAT(read.chart.palette, ElementsAre(Thread("DMC", "321", "Red", MakeColour(0xC7, 0x2B, 0x3B), 2, '@', font),
                                              Thread("DMC", "310", "Black + Red", MakeColour(0x3A, 0x1A, 0x1C), 1,
                                                     0x2665, font)));
  EXPECT_THAT(read.chart.stitches, ElementsAre(OxsStitch{0, 0, 1}, OxsStitch{1, 0, 2}, OxsStitch{2, 1, 2}));
  // The count is of blended palette items, not of stitches: two stitches use the blend, yet it is
  // reported once.
  EXPECT_THAT(read.dropped, ElementsAre("смешанные нитки (взята первая нитка смеси): 1"));
}

TEST(OxsReader, BareStyleTakesTheDefaultsAndSkipsStitchesItCannotPlace) {
  const OxsRead read = ReadOxs(OxsFile("bare-style.oxs"));
  // Without properties the chart is 100 x 100; without indices the first item is the cloth.
  EXPECT_EQ(read.chart.width, 100);
  EXPECT_EQ(read.chart.height, 100);
  EXPECT_EQ(read.chart.cloth, MakeColour(0, 0, 0x80));
  // A number without a brand leaves the brand empty.
  EXPECT_THAT(read.chart.palette, ElementsAre(Thread("", "310", "Black", kBlack, 2, 0, ""),
                                              Thread("DMC", "B5200", "Snow White", kWhite, 2, 0, "")));
  // (99, 99) is the last cell of a 100 x 100 chart and must be kept.
  EXPECT_THAT(read.chart.stitches, ElementsAre(OxsStitch{0, 0, 2}, OxsStitch{99, 99, 1}));
  // Stitches off the chart and stitches of an unknown thread are counted apart.
  EXPECT_THAT(read.dropped, ElementsAre("стежки за краем схемы: 2", "стежки нитки, которой нет в палитре: 1"));
}

TEST(OxsReader, FlossCrossStylePlaceholdersAreNoStitchesLost) {
  const OxsRead read = ReadOxs(OxsFile("flosscross-style.oxs"));
  EXPECT_EQ(read.chart.title, "Cat");
  EXPECT_EQ(read.chart.author, "M. Stitcher");
  EXPECT_THAT(read.chart.stitches, ElementsAre(OxsStitch{0, 0, 1}, OxsStitch{1, 0, 2}, OxsStitch{3, 2, 1}));
  // Beside the empty placeholders, the one real back stitch is still said.
  EXPECT_THAT(read.dropped, ElementsAre("бэкстич: 1"));
}

TEST(OxsReader, AnItemIsAPlaceholderOnlyWhenItSaysNothing) {
  // The bare stitch element in this frame is a placeholder too, so no case below may count it.
  const auto droppedFrom = [](const std::string& items) {
    return ReadOxs(test::Bytes(R"(<chart><properties chartwidth="2" chartheight="2"/><palette>
        <palette_item index="1" number="DMC 310" color="000000"/></palette><fullstitches><stitch/></fullstitches>)" +
                               items + "</chart>"))
        .dropped;
  };
  // Attributes that are present but empty still say nothing.
  EXPECT_THAT(droppedFrom(R"(<partstitches><partstitch x="" y="" palindex1=""/></partstitches>
      <ornaments_inc_knots_and_beads><object></object></ornaments_inc_knots_and_beads>)"),
              IsEmpty());
  // One filled attribute is enough to make an item count, even without a position.
  EXPECT_THAT(droppedFrom(R"(<partstitches><partstitch direction="1"/></partstitches>
      <ornaments_inc_knots_and_beads><object objecttype="knot"/></ornaments_inc_knots_and_beads>)"),
              ElementsAre("частичные стежки: 1", "французские узелки: 1"));
}

TEST(OxsReader, PaletteIndicesOfTheFileAreRenumbered) {
  // Indices with gaps and out of order; a second item of one index is left out.
  const OxsRead read = ReadOxs(test::Bytes(R"(<chart><properties chartwidth="2" chartheight="1"/><palette>
      <palette_item index="7" number="DMC 321" color="FF0000"/>
      <palette_item index="0" number="cloth" color="FFFFFF"/>
      <palette_item index="3" number="DMC 310" color="000000"/>
      <palette_item index="7" number="DMC 666" color="00FF00"/>
    </palette><fullstitches><stitch x="0" y="0" palindex="3"/><stitch x="1" y="0" palindex="7"/></fullstitches>
    </chart>)"));
  // Of the four items, the cloth and the second one of index 7 are not threads of the palette.
  ASSERT_EQ(read.chart.palette.size(), 2U);
  // The first item of a repeated index wins, and threads keep file order, not index order.
  EXPECT_EQ(read.chart.palette[0].number, "321");
  EXPECT_EQ(read.chart.palette[1].number, "310");
  // File index 7 became 1 and 3 became 2, so the stitch with palindex 3 now has 2 and the one with
  // 7 has 1.
  EXPECT_THAT(read.chart.stitches, ElementsAre(OxsStitch{0, 0, 2}, OxsStitch{1, 0, 1}));
}

}  // namespace
}  // namespace kanvik
