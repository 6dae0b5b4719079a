// The WebP reader: lossy and lossless, with alpha, the first frame of an animation, the size
// limits from the header, and cut or damaged files.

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

constexpr const char* kNotValid = "WebP image is not valid";

TEST(WebpReader, LosslessFormsReadToTheirPixels) {
  test::ExpectFixturesRead(
      {
          {"webp-lossless.webp", test::FixturePicture(test::kFixtureColours)},
          {"webp-lossless-alpha.webp", test::FixtureOverWhite(test::kFixtureColours)},
          {"webp-animated.webp", test::FixturePicture(test::kFixtureColours)},  // the first frame only
      },
      PictureKind::Webp);
}

// The lossy fixtures are 16 x 16 in four flat quadrants (see photos/make_photos.py); with alpha,
// the lower half is transparent.
Picture Quadrants(bool lowerHalfTransparent) {
  const std::array<Colour, 4> corners = {MakeColour(200, 30, 30), MakeColour(30, 200, 30), MakeColour(30, 30, 200),
                                         MakeColour(240, 240, 240)};
  return test::MakePhoto(16, 16, [&](int x, int y) {
    if (lowerHalfTransparent && y >= 8) return kWhite;
    return corners[static_cast<std::size_t>((y >= 8) * 2 + (x >= 8))];
  });
}

TEST(WebpReader, LossyFormsReadCloseToTheirColours) {
  for (const bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "lossy with alpha" : "lossy");
    const Picture picture =
        DecodePicture(PhotoFixture(alpha ? "webp-lossy-alpha.webp" : "webp-lossy.webp"), PictureKind::Webp);
    const Picture expected = Quadrants(alpha);
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 16);
    // The quadrants' middles, away from the edges where lossy coding blurs them.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 3}, {12, 3}, {3, 12}, {12, 12}}) {
      const Picture one{1, 1, {picture.At(x, y)}};
      EXPECT_LE(test::LargestChannelDifference(one, {1, 1, {expected.At(x, y)}}), 10) << "at " << x << ", " << y;
    }
  }
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A RIFF WebP file of one chunk.
std::vector<std::uint8_t> RiffOf(const char* type, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
  PutLittle(file, static_cast<std::uint32_t>(4 + 8 + payload.size()), 4);
  file.insert(file.end(), {'W', 'E', 'B', 'P'});
  file.insert(file.end(), type, type + 4);
  PutLittle(file, static_cast<std::uint32_t>(payload.size()), 4);
  file.insert(file.end(), payload.begin(), payload.end());
  return file;
}

// The header of a lossless image (at most 16384 a side), and no image data after it.
std::vector<std::uint8_t> LosslessHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> payload = {0x2F};
  PutLittle(payload, (width - 1) | (height - 1) << 14, 4);
  payload.push_back(0);
  return RiffOf("VP8L", payload);
}

// The extended header of a still image with the canvas size given (up to 2^24 a side).
std::vector<std::uint8_t> ExtendedHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> payload(4, 0);
  PutLittle(payload, width - 1, 3);
  PutLittle(payload, height - 1, 3);
  return RiffOf("VP8X", payload);
}

TEST(WebpReader, SizeIsRefusedFromTheHeader) {
  struct Case {
    std::vector<std::uint8_t> file;
    const char* name;
    test::Refusal refusal;
  };
  const std::vector<Case> cases = {
      {LosslessHeaderClaiming(8193, 8193), "lossless 8193 x 8193", {kPhotoTooLargeMessage, true}},
      {LosslessHeaderClaiming(16384, 16384), "lossless 16384 x 16384", {kPhotoTooLargeMessage, true}},
      {ExtendedHeaderClaiming(16385, 1), "extended 16385 x 1", {kPhotoTooLargeMessage, true}},
      {ExtendedHeaderClaiming(1, 16385), "extended 1 x 16385", {kPhotoTooLargeMessage, true}},
      // Within the limits the header passes; the file, whole by its RIFF size, lacks the image.
      {LosslessHeaderClaiming(16384, 4096), "lossless 16384 x 4096", {kNotValid, false}},
      // A canvas of more than 2^32 pixels is beyond the format itself.
      {ExtendedHeaderClaiming(1 << 24, 1 << 24), "extended 2^24 x 2^24", {kNotValid, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ExpectRefused(c.file, PictureKind::Webp, c.refusal);
  }
}

TEST(WebpReader, CutFileIsAReadError) {
  for (const char* name : {"webp-lossless.webp", "webp-lossy-alpha.webp", "webp-animated.webp"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> file = PhotoFixture(name);
    test::ExpectCutsRefused(file, PictureKind::Webp, file.size());
  }
}

TEST(WebpReader, DamagedFileIsNotValid) {
  const auto damaged = [](const char* name, std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> file = PhotoFixture(name);
    file[at] = value;
    return file;
  };
  const std::string text = "This is a text file, not a WebP image at all.";
  const std::vector<std::vector<std::uint8_t>> files = {
      {text.begin(), text.end()},
      damaged("webp-lossless.webp", 8, 'X'),    // not WEBP in the RIFF header
      damaged("webp-lossless.webp", 20, 0x00),  // the lossless signature byte
      RiffOf("VP8 ", std::vector<std::uint8_t>(30, 0)),
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE("file " + std::to_string(i));
    test::ExpectRefused(files[i], PictureKind::Webp, {kNotValid});
  }
}

}  // namespace
}  // namespace kanvik
