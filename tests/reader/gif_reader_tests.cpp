// The GIF reader: the first image on its screen, transparency, interlacing, the size limits from
// the screen descriptor, images outside the screen, and cut or damaged files.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/picture_file.h"
#include "formats/picture_limits.h"
#include "photo_fixtures.h"
#include "raster/error.h"

namespace kanvik {
namespace {

using test::PhotoFixture;

constexpr const char* kNotValid = "GIF image is not valid";

// Offsets in gif-transparent.gif: the logical screen's size, and the image descriptor's place.
constexpr std::size_t kScreenAt = 6;
constexpr std::size_t kImageLeftAt = 0x46;

void PutLittle16(std::vector<std::uint8_t>& file, std::size_t at, unsigned value) {
  file[at] = static_cast<std::uint8_t>(value);
  file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::vector<std::uint8_t> WithScreen(unsigned width, unsigned height) {
  std::vector<std::uint8_t> file = PhotoFixture("gif-transparent.gif");
  PutLittle16(file, kScreenAt, width);
  PutLittle16(file, kScreenAt + 2, height);
  return file;
}

Picture TransparentFixtureShown() {
  std::array<Colour, 12> colours = test::kFixtureColours;
  colours[4] = kWhite;  // palette index 4, black, is the transparent one
  return test::FixturePicture(colours);
}

TEST(GifReader, EveryFormReadsToItsPixels) {
  test::ExpectFixturesRead(
      {
          {"gif-transparent.gif", TransparentFixtureShown()},
          {"gif-interlaced.gif", test::GradientPicture()},
          {"gif-animated.gif", test::FixturePicture(test::kFixtureColours)},  // the first frame only
      },
      PictureKind::Gif);
}

TEST(GifReader, ScreenAroundTheImageIsWhite) {
  const Picture picture = DecodePicture(WithScreen(6, 4), PictureKind::Gif);
  const Picture image = TransparentFixtureShown();
  ASSERT_EQ(picture.width, 6);
  ASSERT_EQ(picture.height, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(picture.At(x, y), x < 4 && y < 3 ? image.At(x, y) : kWhite);
}

TEST(GifReader, ImageOutsideTheScreenIsNotValid) {
  std::vector<std::uint8_t> shifted = PhotoFixture("gif-transparent.gif");
  PutLittle16(shifted, kImageLeftAt, 1);
  std::vector<std::uint8_t> farOff = PhotoFixture("gif-transparent.gif");
  PutLittle16(farOff, kImageLeftAt, 0xFFFF);
  for (const auto& file : {WithScreen(3, 3), WithScreen(4, 2), shifted, farOff})
    test::ExpectRefused(file, PictureKind::Gif, {kNotValid});
}

TEST(GifReader, SizeIsRefusedFromTheScreen) {
  struct Case {
    unsigned width;
    unsigned height;
    test::Refusal refusal;
  };
  const std::vector<Case> cases = {
      {16385, 1, {kPhotoTooLargeMessage, true}},
      {1, 16385, {kPhotoTooLargeMessage, true}},
      {8193, 8193, {kPhotoTooLargeMessage, true}},
      {65535, 65535, {kPhotoTooLargeMessage, true}},
      {0, 3, {kNotValid, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::vector<std::uint8_t> headerOnly = WithScreen(c.width, c.height);
    headerOnly.resize(kScreenAt + 7);  // the screen descriptor, no colour table
    headerOnly[kScreenAt + 4] = 0;
    test::ExpectRefused(headerOnly, PictureKind::Gif, c.refusal);
  }
}

// Cut anywhere before the image's last data block ends, a file is a read error; only the
// trailer after the first image is never read.
TEST(GifReader, CutFileIsAReadError) {
  for (const char* name : {"gif-transparent.gif", "gif-interlaced.gif"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> file = PhotoFixture(name);
    test::ExpectCutsRefused(file, PictureKind::Gif, file.size() - 1);
  }
}

TEST(GifReader, DamagedFileIsNotValid) {
  const auto damaged = [](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> file = PhotoFixture("gif-transparent.gif");
    file[at] = value;
    return file;
  };
  const std::string text = "This is a text file, not a GIF image at all.";
  const std::vector<std::vector<std::uint8_t>> files = {
      {text.begin(), text.end()},
      damaged(0x3D, 'X'),  // a record that is neither extension, image nor trailer
      damaged(0x4F, 12),   // an LZW code size past the 8 bits a pixel has
      damaged(0x3D, ';'),  // the trailer before any image
      // a 1 x 1 image with neither a global nor a local colour table
      {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, ';'},
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE("file " + std::to_string(i));
    test::ExpectRefused(files[i], PictureKind::Gif, {kNotValid});
  }
}

}  // namespace
}  // namespace kanvik
