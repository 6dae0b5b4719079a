// The PNG reader: every colour type and depth the format has, the size limits from the header,
// and cut or damaged files.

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

constexpr const char* kNotValid = "PNG image is not valid";
constexpr const char* kCut = "Stream read error";

std::array<Colour, 12> Replaced(std::array<Colour, 12> colours, Colour from, Colour to) {
  for (Colour& c : colours)
    if (c == from) c = to;
  return colours;
}

std::array<Colour, 12> BlackAndWhiteGreys() {
  std::array<Colour, 12> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = test::kFixtureGreys[i] >= 128 ? kWhite : kBlack;
  return colours;
}

TEST(PngReader, EveryFormReadsToItsPixels) {
  const std::array<Colour, 12> greys = test::FixtureGreyColours();
  test::ExpectFixturesRead(
      {
          {"png-grey1.png", test::FixturePicture(BlackAndWhiteGreys())},
          {"png-grey8.png", test::FixturePicture(greys)},
          {"png-grey16.png", test::FixturePicture(greys)},
          {"png-grey-alpha.png", test::FixtureOverWhite(greys)},
          // tRNS of grey 128 and of yellow: those pixels are transparent, so white.
          {"png-grey-trns.png", test::FixturePicture(Replaced(greys, MakeColour(128, 128, 128), kWhite))},
          {"png-rgb-trns.png", test::FixturePicture(Replaced(test::kFixtureColours, MakeColour(255, 255, 0), kWhite))},
          {"png-palette-trns.png", test::FixtureOverWhite(test::kFixtureColours)},
          {"png-rgb.png", test::FixturePicture(test::kFixtureColours)},
          {"png-rgba.png", test::FixtureOverWhite(test::kFixtureColours)},
          {"png-rgb16.png", test::FixturePicture(test::kFixtureColours)},
          {"png-rgba16.png", test::FixtureOverWhite(test::kFixtureColours)},
          {"png-interlaced.png", test::GradientPicture()},
      },
      PictureKind::Png);
}

// Compositing on white, in numbers: grey 128 at half opacity (alpha 128) shows as 191, and
// anything fully transparent as white.
TEST(PngReader, TransparencyIsCompositedOnWhite) {
  const Picture picture = DecodePicture(PhotoFixture("png-rgba.png"), PictureKind::Png);
  EXPECT_EQ(picture.At(1, 1), MakeColour(191, 191, 191));
  EXPECT_EQ(picture.At(0, 1), kWhite);
  EXPECT_EQ(picture.At(2, 2), kWhite);
  EXPECT_EQ(picture.At(0, 0), MakeColour(255, 0, 0));
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

// The signature and an IHDR of an 8-bit grey picture, and nothing after it.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutBigEndian(file, 13);
  const std::size_t typeAt = file.size();
  file.insert(file.end(), {'I', 'H', 'D', 'R'});
  PutBigEndian(file, width);
  PutBigEndian(file, height);
  file.insert(file.end(), {8, 0, 0, 0, 0});
  PutBigEndian(file, Crc32(file.data() + typeAt, file.size() - typeAt));
  return file;
}

TEST(PngReader, SizeIsRefusedFromTheHeader) {
  struct Case {
    std::uint32_t width;
    std::uint32_t height;
    test::Refusal refusal;
  };
  const std::vector<Case> cases = {
      {16385, 1, {kPhotoTooLargeMessage, true}},
      {1, 16385, {kPhotoTooLargeMessage, true}},
      {8193, 8193, {kPhotoTooLargeMessage, true}},
      {0x7FFFFFFF, 0x7FFFFFFF, {kPhotoTooLargeMessage, true}},
      // Within the limits the header passes, and the missing pixel data is what is refused.
      {16384, 1, {kCut, false}},
      {8192, 8192, {kCut, false}},
      {0, 1, {kNotValid, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    test::ExpectRefused(PngHeaderOnly(c.width, c.height), PictureKind::Png, c.refusal);
  }
}

// Cut anywhere before the end of the last image data, a file is a read error; cut after it (in
// the last chunk's CRC or the IEND chunk) every pixel is there and the picture is read.
TEST(PngReader, CutFileIsAReadErrorUntilThePixelsAreAllThere) {
  constexpr std::size_t kCrcAndEnd = 4 + 12;
  for (const char* name : {"png-rgb.png", "png-interlaced.png", "png-palette-trns.png"}) {
    const std::vector<std::uint8_t> file = PhotoFixture(name);
    SCOPED_TRACE(name);
    test::ExpectCutsRefused(file, PictureKind::Png, file.size() - kCrcAndEnd);
    const Picture whole = DecodePicture(file, PictureKind::Png);
    for (std::size_t size = file.size() - kCrcAndEnd; size < file.size(); ++size)
      EXPECT_EQ(DecodePicture(std::span(file).first(size), PictureKind::Png).pixels, whole.pixels);
  }
}

TEST(PngReader, DamagedFileIsNotValid) {
  const std::vector<std::uint8_t> file = PhotoFixture("png-rgb.png");
  for (const std::size_t at : {std::size_t{0}, std::size_t{12}, std::size_t{19}, std::size_t{29}, file.size() - 20}) {
    SCOPED_TRACE("byte " + std::to_string(at) + " changed");
    std::vector<std::uint8_t> damaged = file;
    damaged[at] ^= 0x10;  // the signature, a chunk type, the width, the CRC of IHDR, the image data
    test::ExpectRefused(damaged, PictureKind::Png, {kNotValid});
  }
  const std::string text = "This is a text file, not a PNG image at all.";
  test::ExpectRefused(std::vector<std::uint8_t>(text.begin(), text.end()), PictureKind::Png, {kNotValid});
}

}  // namespace
}  // namespace kanvik
