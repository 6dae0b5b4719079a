// Files the BMP reader refuses, each with the message the user sees, and the size limit.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "formats/bmp_reader.h"
#include "raster/error.h"
#include "raster/over_limit.h"
#include "support/bmp_builder.h"

namespace kanvik {
namespace {

using test::BmpLayout;

// Both texts are compared in full, so a change to the reader's wording must be made here too. The
// first is for headers that contradict themselves or ask for something unsupported, the second for
// files whose bytes run out.
constexpr const char* kNotValid = "Bitmap image is not valid";
constexpr const char* kCut = "Stream read error";

// Two 3-byte pixels and 2 bytes of padding make 8 bytes a row, 16 in all. The base layouts are
// complete, so a refusal comes from the change made to them.
BmpLayout TwentyFourBit() {
  return {.width = 2, .height = 2, .bitCount = 24, .pixelData = std::vector<std::uint8_t>(16, 0x7F)};
}
BmpLayout EightBit() {
  return {.width = 2,
          .height = 2,
          .bitCount = 8,
          .colourTable = {kWhite, kBlack},
          .pixelData = std::vector<std::uint8_t>(8, 1)};
}
BmpLayout SixteenBitFields(std::vector<std::uint32_t> masks) {
  return {.width = 2,
          .height = 2,
          .bitCount = 16,
          .compression = 3,
          .masks = std::move(masks),
          .pixelData = std::vector<std::uint8_t>(8, 0x55)};
}
// The bytes 0, 1 are the RLE end-of-bitmap code, so the stream is complete although it draws no
// pixel.
BmpLayout Rle8() {
  return {.width = 2, .height = 2, .bitCount = 8, .compression = 1, .colourTable = {kWhite}, .pixelData = {0, 1}};
}

// The layout is taken by value, so change edits a copy before the bytes are built.
template <typename Change>
std::vector<std::uint8_t> FileOf(BmpLayout layout, Change change) {
  change(layout);
  return test::MakeBmp(layout);
}

// The file is held as finished bytes, not as a layout, so cases can also patch bytes after
// building or be no bitmap at all.
struct Refusal {
  std::string name;
  std::vector<std::uint8_t> file;
  std::string message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

// Most cases break one thing in a complete file, so the message shows which check caught it.
// INT_MIN is refused as a width because widths cannot be negative, but as a height it is a
// top-down size whose magnitude, 2^31, does not fit in an int, so it must be reported as too large
// without being negated as one.
std::vector<Refusal> Refusals() {
  const std::string text = "This is a plain text file that someone named picture.bmp.\n";
  std::vector<std::uint8_t> badMagic = test::MakeBmp(TwentyFourBit());
  badMagic[1] = 'A';
  // The headers end at 14 + 40 = 54, and three masks after them at 66, so offsets 20 and 60 fall
  // inside. Offset 62 leaves 8 of the 16 pixel bytes, one row of two. Among the masks, 0xF0F0 has
  // unset bits between its set ones, 0xFC00 shares bit 10 with 0x07E0, and 0x1F0000 lies above bit
  // 15.
  std::vector<Refusal> refusals = {
      {"TextFile", std::vector<std::uint8_t>(text.begin(), text.end()), kNotValid},
      {"MagicBA", badMagic, kNotValid},
      {"PixelOffsetInsideHeaders", FileOf(TwentyFourBit(), [](BmpLayout& s) { s.pixelOffset = 20; }), kNotValid},
      {"PixelOffsetInsideBitFieldMasks",
       FileOf(SixteenBitFields({0xF800, 0x07E0, 0x001F}), [](BmpLayout& s) { s.pixelOffset = 60; }), kNotValid},
      {"PixelOffsetInsideCoreHeader",
       FileOf(EightBit(),
              [](BmpLayout& s) {
                s.headerSize = 12;
                // The core header ends at 14 + 12 = 26, so this is one byte too early.
                s.pixelOffset = 25;
              }),
       kNotValid},
      {"PixelOffsetPastTheEnd", FileOf(TwentyFourBit(), [](BmpLayout& s) { s.pixelOffset = 1000; }), kCut},
      {"PixelOffsetLeavesTooFewRows", FileOf(TwentyFourBit(), [](BmpLayout& s) { s.pixelOffset = 54 + 8; }), kCut},
      {"ColourTableCutByTheFileEnd",
       FileOf(EightBit(),
              [](BmpLayout& s) {
                // The offset leaves room for a full table of 256 entries, but the file ends after
                // two, so the table itself is cut.
                s.pixelOffset = 54 + 4 * 256;
                s.pixelData.clear();
              }),
       kCut},
      {"TooFewRowsForTheHeight",
       FileOf(EightBit(),
              [](BmpLayout& s) {
                // Two pixels at 4 bits still take a padded row of 4 bytes; three rows need 12 and
                // the layout has 8.
                s.bitCount = 4;
                s.height = 3;
              }),
       kCut},
      {"TopDownRle8", FileOf(Rle8(), [](BmpLayout& s) { s.height = -2; }), kNotValid},
      {"TopDownRle4",
       FileOf(Rle8(),
              [](BmpLayout& s) {
                // Compression 2 is RLE4 and belongs with 4 bits, which leaves the negative height
                // as the only fault.
                s.bitCount = 4;
                s.compression = 2;
                s.height = -2;
              }),
       kNotValid},
      {"BitFieldsWithAHole", test::MakeBmp(SixteenBitFields({0xF0F0, 0x0700, 0x000F})), kNotValid},
      {"BitFieldsOverlapping", test::MakeBmp(SixteenBitFields({0xFC00, 0x07E0, 0x001F})), kNotValid},
      {"BitFieldsBeyondSixteenBits", test::MakeBmp(SixteenBitFields({0x1F0000, 0x07E0, 0x001F})), kNotValid},
      {"BitFieldsMissingAfterInfoHeader", FileOf(SixteenBitFields({}), [](BmpLayout& s) { s.pixelData.clear(); }),
       kCut},
      {"IntMinWidth", FileOf(TwentyFourBit(), [](BmpLayout& s) { s.width = INT_MIN; }), kNotValid},
      {"IntMinHeight", FileOf(TwentyFourBit(), [](BmpLayout& s) { s.height = INT_MIN; }), kPictureTooLargeMessage},
      // Over 500 pixels either way is refused from the header alone: these files hold no pixel
      // data, so a reader that sized a buffer from the header first would fail otherwise.
      {"Width501", test::MakeBmp({.width = 501, .height = 1}), kPictureTooLargeMessage},
      {"Height501", test::MakeBmp({.width = 1, .height = 501}), kPictureTooLargeMessage},
      {"Height501TopDown", test::MakeBmp({.width = 1, .height = -501}), kPictureTooLargeMessage},
      {"ThreeMillionByTwoMillion", test::MakeBmp({.width = 3000000, .height = 2000000}), kPictureTooLargeMessage},
      {"TwoMillionSquareRle8", test::MakeBmp({.width = 2000000, .height = 2000000, .bitCount = 8, .compression = 1}),
       kPictureTooLargeMessage},
      {"CoreHeader501Wide", test::MakeBmp({.headerSize = 12, .width = 501, .height = 1}), kPictureTooLargeMessage},
      {"CoreHeader65535Square", test::MakeBmp({.headerSize = 12, .width = 65535, .height = 65535}),
       kPictureTooLargeMessage},
  };
  for (const std::uint32_t size : {0u, 16u, 41u, 64u, 66u, 0xFFFFFFFFu}) {
    std::vector<std::uint8_t> file = test::MakeBmp(TwentyFourBit());
    // The header size is the little-endian 32-bit field right after the 14-byte file header.
    // Patching it in the finished file leaves the other bytes as they were: 41 is written as 29 00
    // 00 00 in hex.
    for (int i = 0; i < 4; ++i) file[14 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    refusals.push_back({"HeaderSize" + std::to_string(size), file, kNotValid});
  }
  // The format requires exactly one plane.
  for (const std::uint16_t planes : {0, 2, 30000})
    refusals.push_back({"Planes" + std::to_string(planes),
                        FileOf(TwentyFourBit(), [&](BmpLayout& s) { s.planes = planes; }), kNotValid});
  for (const std::uint16_t bits : {0, 2, 3, 15, 48, 64, 30000})
    refusals.push_back({"BitCount" + std::to_string(bits),
                        FileOf(TwentyFourBit(), [&](BmpLayout& s) { s.bitCount = bits; }), kNotValid});
  // Codes 1, 2 and 3 are RLE8, RLE4 and bit fields, each paired here with a depth it does not
  // belong to; the rest are codes the reader does not take. 0x80000000 would turn negative if read
  // as a signed number.
  struct {
    const char* name;
    std::uint16_t bits;
    std::uint32_t compression;
  } const mismatches[] = {{"Rle8AtFourBits", 4, 1},
                          {"Rle4AtEightBits", 8, 2},
                          {"Rle8AtTwentyFourBits", 24, 1},
                          {"BitFieldsAtEightBits", 8, 3},
                          {"BitFieldsAtTwentyFourBits", 24, 3},
                          {"Rle24", 24, 4},
                          {"Png", 24, 5},
                          {"AlphaBitFields", 32, 6},
                          {"Compression2pow31", 24, 0x80000000}};
  for (const auto& mismatch : mismatches)
    refusals.push_back({mismatch.name,
                        FileOf(EightBit(),
                               [&](BmpLayout& s) {
                                 s.bitCount = mismatch.bits;
                                 s.compression = mismatch.compression;
                                 // The masks are well formed, so the refusal has to come from the
                                 // depth and compression. At 24 bits the 8 pixel bytes are also
                                 // too few for two rows, yet the expected message is the one for a
                                 // bad header, so that check must come first.
                                 s.masks = {0xFF0000, 0xFF00, 0xFF};
                               }),
                        kNotValid});
  // Only the height may be negative; a width of -1 is refused, and so is zero on either side.
  for (const auto& [name, width, height] :
       std::vector<std::tuple<std::string, int, int>>{{"Width0", 0, 2}, {"WidthMinus1", -1, 2}, {"Height0", 2, 0}})
    refusals.push_back({name,
                        FileOf(TwentyFourBit(),
                               [w = width, h = height](BmpLayout& s) {
                                 s.width = w;
                                 s.height = h;
                               }),
                        kNotValid});
  return refusals;
}

class BmpRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(BmpRefusals, FailWithTheirMessage) {
  try {
    DecodeBmp(GetParam().file);
    ADD_FAILURE() << "read";
  } catch (const Error& error) {
    EXPECT_EQ(error.what(), GetParam().message);
    // The comparison works both ways: a picture that is too large must throw OverLimitError, and
    // any other refusal must not. The pointer form of dynamic_cast gives null on a mismatch
    // instead of throwing.
    EXPECT_EQ(dynamic_cast<const OverLimitError*>(&error) != nullptr, GetParam().message == kPictureTooLargeMessage);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BmpRefusals, testing::ValuesIn(Refusals()),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(BmpSizeLimit, FiveHundredEitherWayIsTaken) {
  // The limit is inclusive and applies to the height without its sign. A row of 500 pixels is 1500
  // bytes, a multiple of 4, so it needs no padding.
  for (const int height : {500, -500}) {
    const BmpLayout layout = {.width = 500,
                              .height = height,
                              .bitCount = 24,
                              .pixelData = std::vector<std::uint8_t>(std::size_t{500} * 1500, 0x20)};
    const Picture picture = DecodeBmp(test::MakeBmp(layout));
    EXPECT_EQ(picture.width, 500);
    EXPECT_EQ(picture.height, 500);
    // The far corner is the last pixel in range, so the whole picture must have been allocated.
    EXPECT_EQ(picture.At(499, 499), MakeColour(0x20, 0x20, 0x20));
  }
}

}  // namespace
}  // namespace kanvik
