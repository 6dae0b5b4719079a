// Hand-made files of each BMP form the reader takes, compared with the picture they hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/bmp_reader.h"
#include "picture_art.h"
#include "raster/error.h"
#include "support/bmp_builder.h"

namespace kanvik {
namespace {

using test::BmpLayout;
using test::Legend;
using test::PackRows;

using Rows = std::vector<std::vector<std::uint32_t>>;

constexpr Colour kRed = MakeColour(255, 0, 0);
constexpr Colour kGreen = MakeColour(0, 255, 0);
constexpr Colour kBlue = MakeColour(0, 0, 255);
// Three different channel values, so a reader that swaps or repeats a channel gives a visibly
// different colour.
constexpr Colour kOdd = MakeColour(0x12, 0x34, 0x56);

// Rows of hex digits as colour-table indices.
Rows Indices(const std::vector<std::string>& art) {
  Rows rows;
  for (const std::string& line : art) {
    rows.emplace_back();
    // std::stoi takes a string, so each digit is wrapped in one of length 1 and read in base 16:
    // 'a' gives 10. A character that is not a hex digit throws std::invalid_argument.
    for (const char digit : line)
      rows.back().push_back(static_cast<std::uint32_t>(std::stoi(std::string(1, digit), nullptr, 16)));
  }
  return rows;
}

// Digits read as the colour-table entry they name; entries past the table read black.
Legend TableLegend(const std::vector<Colour>& table, std::size_t entries) {
  // The legend covers all 16 digits, so art may name an index the table lacks. With entries 3, '0'
  // to '2' take their table colours and '3' to 'f' are black. Up to 16, entries must not exceed
  // table.size(), or table[i] reads out of range.
  Legend legend;
  for (std::size_t i = 0; i < 16; ++i) legend["0123456789abcdef"[i]] = i < entries ? table[i] : kBlack;
  return legend;
}

// One file to build and the picture expected from it: layout describes the bytes, while art and
// legend give the pixels, top row first whatever the row order in the file. The name becomes part
// of the test's name, so it must be unique and hold only characters that GoogleTest accepts there.
struct FormCase {
  std::string name;
  BmpLayout layout;
  std::vector<std::string> art;
  Legend legend;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// dumping the object's bytes.
void PrintTo(const FormCase& form, std::ostream* out) { *out << form.name; }

const std::vector<Colour> kTable = {kRed, kGreen, kBlue, kOdd, kWhite, MakeColour(1, 2, 3)};
// Every entry of kTable, 0 to 5, occurs here, and the last row is the first one reversed, so a
// picture read upside down or mirrored does not match.
const std::vector<std::string> kIndexArt = {"0123", "4501", "3210"};

// Only the header size and the depth vary; the expected picture stays the same. Four pixels fill 2
// bytes at 4 bits, leaving 2 of padding, and exactly 4 bytes at 8 bits.
FormCase IndexedForm(std::string name, std::uint32_t headerSize, std::uint16_t bits) {
  return {std::move(name),
          {.headerSize = headerSize,
           .width = 4,
           .height = 3,
           .bitCount = bits,
           .colourTable = kTable,
           .pixelData = PackRows(Indices(kIndexArt), bits)},
          kIndexArt,
          TableLegend(kTable, kTable.size())};
}

std::vector<FormCase> IndexedForms() {
  std::vector<FormCase> forms;
  // The colour table begins after a header of the stated size, at 14 + 40 = 54 for the shortest of
  // these and 14 + 124 = 138 for the longest, so a reader with a fixed table position fails some
  // of them.
  for (const std::uint32_t header : {40u, 52u, 56u, 108u, 124u})
    forms.push_back(IndexedForm("Header" + std::to_string(header) + "FourBit", header, 4));
  forms.push_back(IndexedForm("EightBit", 40, 8));
  // The 12-byte core header has 16-bit sides and 3-byte table entries, where the later headers
  // have 32-bit sides and 4-byte entries.
  forms.push_back(IndexedForm("CoreHeaderEightBit", 12, 8));
  forms.push_back(IndexedForm("CoreHeaderFourBit", 12, 4));

  // Rows that end inside a byte, padded to 4 bytes: 9 pixels at 1 and 4 bits, 5 at 8 bits.
  const std::vector<std::string> wide = {"012345012", "543210543"};
  // Nine pixels at 4 bits take 36 bits: the last one sits in the high half of the fifth byte, and
  // the row is padded to 8 bytes.
  forms.push_back(
      {"FourBitOddWidth",
       {.width = 9, .height = 2, .bitCount = 4, .colourTable = kTable, .pixelData = PackRows(Indices(wide), 4)},
       wide,
       TableLegend(kTable, kTable.size())});
  const std::vector<std::string> five = {"01234", "43210"};
  // Five bytes of pixels and 3 of padding make each row 8 bytes; without skipping the padding, the
  // second row would start 3 bytes early.
  forms.push_back(
      {"EightBitRowPadding",
       {.width = 5, .height = 2, .bitCount = 8, .colourTable = kTable, .pixelData = PackRows(Indices(five), 8)},
       five,
       TableLegend(kTable, kTable.size())});

  // clrUsed 3: indices 3 and 4 lie past the table and read black.
  forms.push_back({"TableShorterThanIndices",
                   {.width = 4,
                    .height = 3,
                    .bitCount = 8,
                    .coloursUsed = 3,
                    .colourTable = {kRed, kGreen, kBlue},
                    .pixelData = PackRows(Indices(kIndexArt), 8)},
                   kIndexArt,
                   TableLegend(kTable, 3)});
  // clrUsed 0 asks for all 256 entries, but the pixel data begins after two.
  forms.push_back({"TableCutShortByPixelOffset",
                   {.width = 4,
                    .height = 3,
                    .bitCount = 8,
                    .colourTable = {kRed, kGreen},
                    .pixelData = PackRows(Indices(kIndexArt), 8)},
                   kIndexArt,
                   TableLegend(kTable, 2)});
  // The core header has no clrUsed field, so only the pixel offset can show that the table is
  // short: 26 bytes of headers and three 3-byte entries end at 35. Digits 3 to 5 read black.
  forms.push_back({"CoreTableCutShortByPixelOffset",
                   {.headerSize = 12,
                    .width = 4,
                    .height = 3,
                    .bitCount = 8,
                    .colourTable = {kRed, kGreen, kBlue},
                    .pixelData = PackRows(Indices(kIndexArt), 8)},
                   kIndexArt,
                   TableLegend(kTable, 3)});
  // clrUsed above 2^bpp reads only 16 entries; the rest is a gap before the pixels.
  forms.push_back({"TableLargerThanDepth",
                   {.width = 4,
                    .height = 3,
                    .bitCount = 4,
                    .coloursUsed = 300,
                    .colourTable = std::vector<Colour>(300, kBlue),
                    .pixelData = PackRows(Indices(kIndexArt), 4)},
                   kIndexArt,
                   TableLegend(std::vector<Colour>(16, kBlue), 16)});
  // A negative height means the first stored row is the top one. PackRows is told the same through
  // its last argument, so the expected art is unchanged; the two must agree.
  forms.push_back({"TopDownEightBit",
                   {.width = 4,
                    .height = -3,
                    .bitCount = 8,
                    .colourTable = kTable,
                    .pixelData = PackRows(Indices(kIndexArt), 8, true)},
                   kIndexArt,
                   TableLegend(kTable, kTable.size())});
  return forms;
}

// A 1-bit picture shows only black and white: a black-and-white table in either order as
// stored, any other by each entry's brightness.
std::vector<FormCase> OneBitForms() {
  // Nine pixels need a second byte for one bit, and the second row is the inverse of the first, so
  // swapped rows or colours show.
  const std::vector<std::string> bits = {"010011101", "101100010"};
  const Legend zeroBlack = {{'0', kBlack}, {'1', kWhite}};
  const Legend zeroWhite = {{'0', kWhite}, {'1', kBlack}};
  const auto form = [&](std::string name, std::vector<Colour> table, const Legend& legend) {
    return FormCase{std::move(name),
                    {.width = 9,
                     .height = 2,
                     .bitCount = 1,
                     .colourTable = std::move(table),
                     .pixelData = PackRows(Indices(bits), 1)},
                    bits,
                    legend};
  };
  // Dark blue and light green have the same channel sum, 383, so only a brightness that weighs
  // green above blue separates them. Greys 127 and 128 put the threshold between these two levels.
  // Each entry is judged alone: two bright entries both become white, not one of each. With a
  // single entry, index 1 lies past the table and reads black.
  return {
      form("OneBitBlackThenWhite", {kBlack, kWhite}, zeroBlack),
      form("OneBitWhiteThenBlack", {kWhite, kBlack}, zeroWhite),
      form("OneBitDarkBlueAndLightGreen", {MakeColour(64, 64, 255), MakeColour(64, 255, 64)}, zeroBlack),
      form("OneBitLightYellowAndDarkRed", {MakeColour(255, 255, 128), MakeColour(128, 0, 0)}, zeroWhite),
      form("OneBitGreysEitherSideOfMidBrightness", {MakeColour(127, 127, 127), MakeColour(128, 128, 128)}, zeroBlack),
      form("OneBitBothBright", {MakeColour(200, 200, 200), kWhite}, {{'0', kWhite}, {'1', kWhite}}),
      form("OneBitSingleEntry", {kWhite}, zeroWhite),
  };
}

std::vector<FormCase> DirectForms() {
  // Mid grey needs two letters because the green widths differ: 0x4210 as 5-5-5 holds 16, 16, 16
  // and gives 'm', while 0x8410 as 5-6-5 holds 16, 32, 16 and gives 's'.
  const Legend legend = {
      {'r', kRed},
      {'g', kGreen},
      {'b', kBlue},
      {'w', kWhite},
      {'k', kBlack},
      {'o', kOdd},
      {'e', MakeColour(8, 8, 8)},           // 5-bit 1 widened: 1 << 3 | 1 >> 2; 6-bit 2: 2 << 2 | 2 >> 4
      {'m', MakeColour(132, 132, 132)},     // 5-bit 16: 16 << 3 | 16 >> 2
      {'s', MakeColour(132, 130, 132)},     // 5-6-5 of 16, 32, 16: 6-bit 32 is 32 << 2 | 32 >> 4
      {'h', MakeColour(0x80, 0x80, 0x80)},  // 10-bit 0x200 and 0x201 keep their top 8 bits
      {'q', MakeColour(0, 73, 0)},          // 3-bit 2: 2 << 5 | 2 << 2 | 2 >> 1
  };
  // Width, height and pixel data are derived from rows, replacing whatever the layout held, but
  // bitCount must already be set because PackRows depends on it. There must be at least one row,
  // and all must be as long as the first. At 24 bits the rows hold Colour values; at 16 and 32
  // bits, raw pixel values.
  const auto form = [&](std::string name, BmpLayout layout, const Rows& rows, std::vector<std::string> art,
                        bool topDown = false) {
    layout.width = static_cast<std::int32_t>(rows[0].size());
    const auto height = static_cast<std::int32_t>(rows.size());
    layout.height = topDown ? -height : height;
    layout.pixelData = PackRows(rows, layout.bitCount, topDown);
    return FormCase{std::move(name), std::move(layout), std::move(art), legend};
  };
  // In the unusual mask order, 0x12560340 has red 0x12 in the top byte, blue 0x56 in the next and
  // green 0x34 in bits 4 to 11, which is kOdd. With narrow masks, a 1-bit red of 1 widens to 255,
  // green 0x4 is 2 out of 7, and an empty blue mask gives 0; 0xFFFFFFF0 sets only bits outside the
  // masks, so it is black.
  return {
      form("TwentyFourBit", {.bitCount = 24}, {{kRed, kGreen, kBlue}, {kOdd, kWhite, kBlack}}, {"rgb", "owk"}),
      form("TwentyFourBitUnusedTableSkipped", {.bitCount = 24, .coloursUsed = 2, .colourTable = {kGreen, kGreen}},
           {{kRed, kOdd}}, {"ro"}),
      form("SixteenBitDefault555TopBitIgnored", {.bitCount = 16},
           {{0x7C00, 0x03E0, 0x001F, 0x8421}, {0x7FFF, 0x0000, 0x4210, 0xFFFF}}, {"rgbe", "wkmw"}),
      form("SixteenBit565AfterInfoHeader", {.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
           {{0xF800, 0x07E0, 0x001F}, {0xFFFF, 0x8410, 0x0841}}, {"rgb", "wse"}),
      form("SixteenBit555InsideV4Header",
           {.headerSize = 108, .bitCount = 16, .compression = 3, .masks = {0x7C00, 0x03E0, 0x001F}},
           {{0x7C00, 0x03E0, 0x001F, 0x4210}}, {"rgbm"}),
      form("ThirtyTwoBitDefaultFourthByteIgnored", {.bitCount = 32}, {{0xAB123456, 0x00FF0000, 0xFFFFFFFF}}, {"orw"}),
      form("ThirtyTwoBitMasksInUnusualOrder",
           {.bitCount = 32, .compression = 3, .masks = {0xFF000000, 0x00000FF0, 0x00FF0000}},
           {{0x12560340, 0xFF000000, 0x00000FF0, 0x00FF0000}}, {"orgb"}),
      form("ThirtyTwoBitTenBitChannels",
           {.headerSize = 124, .bitCount = 32, .compression = 3, .masks = {0x3FF00000, 0x000FFC00, 0x000003FF}},
           {{0x3FF00000, 0x20080201, 0x3FFFFFFF}}, {"rhw"}),
      form("ThirtyTwoBitNarrowAndEmptyChannels",
           {.headerSize = 56, .bitCount = 32, .compression = 3, .masks = {0x00000001, 0x0000000E, 0x00000000}},
           {{0x1, 0xE, 0x4, 0xFFFFFFF0}}, {"rgqk"}),
      form("TopDownTwentyFourBit", {.bitCount = 24}, {{kRed, kGreen}, {kBlue, kOdd}}, {"rg", "bo"}, true),
  };
}

std::vector<FormCase> AllForms() {
  std::vector<FormCase> forms = IndexedForms();
  // Each call returns a temporary vector that lives until its inner loop ends, so its elements can
  // be moved out.
  for (auto* more : {OneBitForms, DirectForms})
    for (FormCase& form : more()) forms.push_back(std::move(form));
  return forms;
}

class BmpForms : public testing::TestWithParam<FormCase> {};

TEST_P(BmpForms, ReadsThePictureItHolds) {
  const FormCase& form = GetParam();
  EXPECT_TRUE(test::PictureIs(DecodeBmp(test::MakeBmp(form.layout)), form.art, form.legend));
}

// Cut anywhere, from inside the file header to the last pixel row, the file is a read error.
TEST_P(BmpForms, EveryShorterFileIsAReadError) {
  // Each prefix must fail, even one that lacks only padding of the last row. This works because
  // the pixel data is the last thing in the file.
  const std::vector<std::uint8_t> file = test::MakeBmp(GetParam().layout);
  for (std::size_t size = 0; size < file.size(); ++size) {
    SCOPED_TRACE("cut to " + std::to_string(size) + " of " + std::to_string(file.size()) + " bytes");
    try {
      // first() makes a view of the opening bytes without copying. Reaching the next line means
      // the cut file was accepted; that is recorded and the loop goes on to the next size.
      DecodeBmp(std::span(file).first(size));
      ADD_FAILURE() << "read";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "Stream read error");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, BmpForms, testing::ValuesIn(AllForms()),
                         [](const testing::TestParamInfo<FormCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kanvik
