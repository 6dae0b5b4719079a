// RLE8 and RLE4 streams: every escape, and broken streams that must stay inside the picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/bmp_reader.h"
#include "picture_art.h"
#include "raster/error.h"
#include "support/bmp_builder.h"

namespace kanvik {
namespace {

constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;

// Entry 0 is grey so that pixels the stream never sets are told from black ones.
const std::vector<Colour> kTable = {MakeColour(128, 128, 128), MakeColour(255, 0, 0), MakeColour(0, 255, 0),
                                    MakeColour(0, 0, 255)};
// Digits name table entries; 9 lies past the table and reads black.
const test::Legend kLegend = {{'0', kTable[0]}, {'1', kTable[1]}, {'2', kTable[2]}, {'3', kTable[3]}, {'9', kBlack}};

struct RleCase {
  std::string name;
  std::uint32_t compression;
  std::vector<std::uint8_t> stream;
  std::vector<std::string> art;  // 4 x 3 for RLE8 and 5 x 2 for RLE4, top row first
};

void PrintTo(const RleCase& rle, std::ostream* out) { *out << rle.name; }

test::BmpLayout SpecFor(const RleCase& rle) {
  const bool four = rle.compression == kRle4;
  return {.width = four ? 5 : 4,
          .height = four ? 2 : 3,
          .bitCount = static_cast<std::uint16_t>(four ? 4 : 8),
          .compression = rle.compression,
          .colourTable = kTable,
          .pixelData = rle.stream};
}

// Streams are written bottom row first, as stored; the art shows the picture top row first.
const std::vector<RleCase> kCases = {
    {"Rle8RunsEndOfLineEndOfBitmap", kRle8, {3, 1, 1, 2, 0, 0, 4, 3, 0, 0, 2, 1, 2, 2, 0, 1}, {"1122", "3333", "1112"}},
    {"Rle8OddAbsoluteRunIsPadded",
     kRle8,
     {0, 3, 1, 2, 3, 0xEE, 1, 1, 0, 0, 0, 4, 3, 2, 1, 3, 0, 1},
     {"0000", "3213", "1231"}},
    {"Rle8DeltaSkipsPixelsWhichKeepEntryZero",
     kRle8,
     {1, 1, 0, 2, 2, 1, 1, 2, 0, 0, 0, 2, 3, 0, 1, 3, 0, 1},
     {"0003", "0002", "1000"}},
    {"Rle8EndOfBitmapLeavesTheRest", kRle8, {2, 3, 0, 1, 4, 1, 4, 1}, {"0000", "0000", "3300"}},
    {"Rle8IndexPastTheTableReadsBlack", kRle8, {2, 9, 2, 9, 0, 0, 0, 4, 9, 9, 9, 9, 0, 1}, {"0000", "9999", "9999"}},
    {"Rle8RunPastTheRowEndIsClippedNotWrapped", kRle8, {6, 1, 0, 0, 2, 2, 0, 1}, {"0000", "2200", "1111"}},
    {"Rle8AbsoluteRunPastTheRowEndIsClipped", kRle8, {0, 5, 1, 2, 3, 1, 2, 0, 1, 3, 0, 1}, {"0000", "0000", "1231"}},
    {"Rle8DeltaPastTheRowEndIsClipped",
     kRle8,
     {0, 2, 200, 0, 0, 2, 200, 0, 3, 2, 0, 0, 1, 1, 0, 1},
     {"0000", "1000", "0000"}},
    {"Rle8StopsBelowTheLastRow",
     kRle8,
     {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 9, 0, 2, 0, 255, 4, 9},
     {"3333", "2222", "1111"}},
    {"Rle8DeltaBelowTheLastRowStops", kRle8, {2, 1, 0, 2, 0, 255, 3, 3}, {"0000", "0000", "1100"}},
    {"Rle8LastRowFilledNeedsNoEndMarker", kRle8, {0, 0, 0, 0, 4, 1, 0, 0}, {"1111", "0000", "0000"}},
    {"Rle4RunAlternatesNibbles", kRle4, {5, 0x12, 0, 0, 4, 0x33, 0, 1}, {"33330", "12121"}},
    {"Rle4AbsoluteRunsOfOddAndEvenLength",
     kRle4,
     {0, 3, 0x12, 0x30, 2, 0x11, 0, 0, 0, 5, 0x32, 0x13, 0x20, 0xEE, 0, 1},
     {"32132", "12311"}},
    {"Rle4DeltaAndEndOfBitmap", kRle4, {0, 2, 3, 1, 2, 0x21, 0, 1}, {"00021", "00000"}},
    {"Rle4RunPastTheRowEndIsClipped", kRle4, {9, 0x23, 0, 0, 0, 7, 0x11, 0x22, 0x33, 0x10, 0, 1}, {"11223", "23232"}},
};

class RleStreams : public testing::TestWithParam<RleCase> {};

TEST_P(RleStreams, DecodeToTheirPicture) {
  EXPECT_TRUE(test::PictureIs(DecodeBmp(test::MakeBmp(SpecFor(GetParam()))), GetParam().art, kLegend));
}

INSTANTIATE_TEST_SUITE_P(Streams, RleStreams, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RleCase>& info) { return info.param.name; });

// A stream that ends before its end-of-bitmap marker, and before it has finished the last row,
// is a cut file: it is refused like cut uncompressed data, not shown half decoded.
TEST(RleStreams, DataEndingBeforeTheEndMarkerIsAReadError) {
  const std::vector<RleCase> cut = {
      {"NoEndMarker", kRle8, {4, 1, 0, 0, 4, 2}, {}},
      {"InsideARun", kRle8, {4}, {}},
      {"InsideAnAbsoluteRun", kRle8, {0, 4, 1, 2, 3}, {}},
      {"BeforeAbsoluteRunPadding", kRle8, {0, 3, 1, 2, 3}, {}},
      {"InsideADelta", kRle8, {0, 2, 1}, {}},
      {"NoPixelData", kRle4, {}, {}},
      {"Rle4InsideAnAbsoluteRun", kRle4, {0, 5, 0x12, 0x31}, {}},
  };
  for (const RleCase& rle : cut) {
    SCOPED_TRACE(rle.name);
    try {
      DecodeBmp(test::MakeBmp(SpecFor(rle)));
      ADD_FAILURE() << "read";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "Stream read error");
    }
  }
}

// With no entry 0 read (the pixel data begins right after the header) unset pixels are black.
TEST(RleStreams, UnsetPixelsAreBlackWithoutATable) {
  test::BmpLayout layout = SpecFor({"", kRle8, {2, 1, 0, 1}, {}});
  layout.pixelOffset = 54;
  layout.colourTable.clear();
  EXPECT_TRUE(test::PictureIs(DecodeBmp(test::MakeBmp(layout)), {"9999", "9999", "9999"}, kLegend));
}

}  // namespace
}  // namespace kanvik
