// Sizing without new colours, and the plain margins cut before sizing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

#include "intake/intake_picture.h"
#include "intake/margins.h"
#include "photo/photo_reduction.h"
#include "support/bmp_builder.h"
#include "support/jpeg_writer.h"
#include "support/scratch_folder.h"

namespace kanvik {
namespace {

// Checks that sizing a picture keeps to the colours it already has, and that plain cloth margins
// are found and cut correctly. Small pictures are drawn as text by Art and compared with results
// worked out by hand. The margin tests start at full scale through PartOf, then measure on a
// smaller decode. There the part comes back in full-size pixels, so the same Rect can cut decodes
// made at other scales.
constexpr Colour kRed = MakeColour(200, 30, 40);
constexpr Colour kBlue = MakeColour(30, 90, 200);

// '.' white, 'r' red, 'b' blue.
Picture Art(std::initializer_list<const char*> rows) {
  // Width is overwritten by each row while height counts them, so the rows must be equally long
  // for the pixels to line up; nothing here checks it.
  Picture picture;
  for (const char* row : rows) {
    picture.width = static_cast<int>(std::char_traits<char>::length(row));
    for (const char* c = row; *c != 0; ++c) picture.pixels.push_back(*c == 'r' ? kRed : *c == 'b' ? kBlue : kWhite);
    ++picture.height;
  }
  return picture;
}

TEST(ResizeKeepingColours, EachStitchTakesTheColourCoveringMostOfIt) {
  struct Case {
    const char* what;
    Picture picture;
    StitchSize size;
    Picture expected;
  };
  // In the cut-pixel case each stitch spans 1.5 pixels: the first gets 1 blue and 0.5 red, so blue
  // wins, and the second is all red.
  const Case cases[] = {
      {"halved: the majority of each 2 x 2", Art({"rrb.", "rbbb", "..rr", "b.rr"}), {2, 2}, Art({"rb", ".r"})},
      {"a tie goes to the lower colour value (red's)", Art({"rb", "br"}), {1, 1}, Art({"r"})},
      {"thirds: the majority of each", Art({"rrbb.."}), {2, 1}, Art({"r."})},
      {"a pixel cut by an edge counts by its share", Art({"brr"}), {2, 1}, Art({"br"})},
      {"enlarged: each pixel repeated", Art({"rb"}), {4, 2}, Art({"rrbb", "rrbb"})},
      {"the same size: the picture itself", Art({"r.", "b."}), {2, 2}, Art({"r.", "b."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture sized = ResizeKeepingColours(c.picture, c.size);
    // The sides are compared as well because the pixel list alone can't tell a 2 x 1 picture from
    // a 1 x 2 one.
    EXPECT_EQ(sized.width, c.expected.width);
    EXPECT_EQ(sized.height, c.expected.height);
    EXPECT_EQ(sized.pixels, c.expected.pixels);
  }
}

TEST(ResizeKeepingColours, NeverMakesAColourThePictureHasNot) {
  // The sides don't divide evenly into the smaller sizes, so stitch edges cut through pixels. Red
  // takes seven values from 0 to 180, which fits a byte, and neighbours in a row always differ.
  Picture picture{97, 61, {}};
  for (int i = 0; i < 97 * 61; ++i)
    picture.pixels.push_back(MakeColour(static_cast<std::uint8_t>(i * 37 % 7 * 30), 9, 9));
  const std::set<Colour> own(picture.pixels.begin(), picture.pixels.end());
  for (const StitchSize size : {StitchSize{40, 25}, StitchSize{13, 61}, StitchSize{300, 200}}) {
    const Picture sized = ResizeKeepingColours(picture, size);
    // Without the count, an empty result would pass the colour loop below.
    ASSERT_EQ(sized.pixels.size(), static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    for (const Colour colour : sized.pixels) EXPECT_TRUE(own.count(colour)) << std::hex << colour;
  }
}

Rect PartOf(const Picture& picture, const std::optional<Colour>& cloth) {
  // Scale 1 means the measured pixels are the full-size ones, so the Rect can be read straight off
  // the drawing.
  return PartWithoutPlainMargins({std::make_shared<const Picture>(picture), 1}, picture.width, picture.height, cloth);
}

TEST(PlainMargins, AreTheRowsAndColumnsAlongTheEdgesThatAreOnlyCloth) {
  const Picture framed = Art({"......", "..r...", ".b..r.", "......"});
  // Stitches lie in columns 1 to 4 and rows 1 to 2. Cloth inside that box stays, since only whole
  // edge rows and columns go.
  EXPECT_EQ(PartOf(framed, kWhite), (Rect{1, 1, 4, 2}));
  EXPECT_EQ(PartOf(framed, std::nullopt), (Rect{0, 0, 6, 4}));
  EXPECT_EQ(PartOf(framed, kRed), (Rect{0, 0, 6, 4})) << "no margin is red";
  EXPECT_EQ(PartOf(Art({"...", "..."}), kWhite), (Rect{0, 0, 3, 2})) << "all cloth: nothing to cut down to";
  EXPECT_EQ(PartOf(Art({"r.", ".."}), kWhite), (Rect{0, 0, 1, 1}));
  // Within CIEDE2000 2 of the cloth is cloth; a visible tint is not.
  Picture tinted = Art({"...", ".r.", "..."});
  tinted.pixels[0] = MakeColour(252, 253, 251);
  EXPECT_EQ(PartOf(tinted, kWhite), (Rect{1, 1, 1, 1}));
  // One tinted corner keeps row 0 and column 0, while the last row and column are still cut,
  // leaving 2 x 2.
  tinted.pixels[0] = MakeColour(240, 240, 255);
  EXPECT_EQ(PartOf(tinted, kWhite), (Rect{0, 0, 2, 2}));
}

TEST(PlainMargins, MeasuredOnAScaledDecodeStandForTheFullPicture) {
  // A 9 x 5 picture decoded at 1/4 as 3 x 2: its plain column 0 and row 1 are 4 columns and the
  // last row at full size.
  const Picture scaled = Art({".rr", "..."});
  const ScaledPicture measured{std::make_shared<const Picture>(scaled), 4};
  // The right edge stops at the picture's 9 columns, not at 3 x 4 = 12, so the width is 9 - 4 = 5.
  const Rect part = PartWithoutPlainMargins(measured, 9, 5, kWhite);
  EXPECT_EQ(part, (Rect{4, 0, 5, 4}));
  // Cut again from a 1/2 decode (5 x 3), its edges rounded outwards.
  const Picture half = Art({"..rrr", "..rrr", "....."});
  // Columns 4 to 9 halve to 2 and 4.5, rounded up to 5, giving 3; rows 0 to 4 give 2.
  const auto cut = CutToPart({std::make_shared<const Picture>(half), 2}, 9, 5, part);
  EXPECT_EQ(cut->width, 3);
  EXPECT_EQ(cut->height, 2);
}

TEST(PlainMargins, AJpegIsMeasuredOnceAndCutAtEveryScale) {
  Picture photo{1200, 800, {}};
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1200; ++x)
      photo.pixels.push_back(
          x >= 200 && x < 1000 && y >= 160 && y < 640 ? MakeColour(30, static_cast<std::uint8_t>(x / 5), 90) : kWhite);
  const std::filesystem::path folder = test::MakeScratchFolder("kanvik-margins");
  const std::string file = (folder / "photo.jpg").string();
  test::WriteBytes(file, test::EncodeJpeg(photo));
  IntakePicture picture = IntakePicture::Read(file, true);
  // Measured at 1/4 (300 x 200 pixels for the default 150 stitches): the drawing's edges, to the
  // JPEG's blocks and the scale.
  const Rect part = picture.PartWithoutMargins(kWhite);
  // The tolerance of 8 is two measured pixels at 1/4.
  EXPECT_NEAR(part.x, 200, 8);
  EXPECT_NEAR(part.y, 160, 8);
  EXPECT_NEAR(part.x + part.width, 1000, 8);
  EXPECT_NEAR(part.y + part.height, 640, 8);
  // 150 stitches of the part decode it at 1/2, 40 at 1/8: each the part's pixels at its scale.
  for (const auto& [stitches, denominator] : {std::pair{150, 2}, std::pair{40, 8}}) {
    // The height follows the part's proportions: about 800 x 480 gives 150 x 90. At 1/2 the part
    // is some 400 pixels wide, over two a stitch, where 1/4 would leave 200; 40 stitches still get
    // 100 at 1/8.
    const auto cut = picture.For({stitches, stitches * part.height / part.width}, part);
    // Left edge rounded down, right edge up: for 200 to 1000 at 1/8, 1007 / 8 - 200 / 8 = 125 - 25
    // = 100.
    EXPECT_EQ(cut->width, (part.x + part.width + denominator - 1) / denominator - part.x / denominator);
    EXPECT_EQ(cut->height, (part.y + part.height + denominator - 1) / denominator - part.y / denominator);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kanvik
