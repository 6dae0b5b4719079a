// The JPEG reader: the forms cameras and editors write, the EXIF orientation, decoding scaled
// down, the size limits from the header, cut or damaged files, and files read as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "formats/file_system.h"
#include "formats/jpeg_reader.h"
#include "formats/picture_file.h"
#include "formats/picture_limits.h"
#include "photo_fixtures.h"
#include "raster/error.h"
#include "support/jpeg_writer.h"

namespace kanvik {
namespace {

using test::JpegForm;

constexpr const char* kNotValid = "JPEG image is not valid";
constexpr const char* kCut = "Stream read error";
constexpr int kBlock = 16;  // a whole 4:2:0 unit, so every block's colour stays its own

const std::map<char, Colour> kBlockColours = {
    {'A', MakeColour(220, 40, 40)},  {'B', MakeColour(40, 200, 60)},  {'C', MakeColour(40, 60, 220)},
    {'D', MakeColour(230, 220, 50)}, {'E', MakeColour(200, 50, 200)}, {'F', MakeColour(128, 128, 128)},
};

// A picture of flat kBlock x kBlock squares, one letter of kBlockColours each.
Picture Blocks(const std::vector<std::string>& rows) {
  return test::MakePhoto(static_cast<int>(rows[0].size()) * kBlock, static_cast<int>(rows.size()) * kBlock,
                         [&](int x, int y) { return kBlockColours.at(rows[y / kBlock][x / kBlock]); });
}

// Every block shows its colour within the tolerance, away from its edges where JPEG rings.
void ExpectBlocks(const Picture& picture, const std::vector<std::string>& rows, int tolerance, bool grey = false) {
  ASSERT_EQ(picture.width, static_cast<int>(rows[0].size()) * kBlock);
  ASSERT_EQ(picture.height, static_cast<int>(rows.size()) * kBlock);
  for (int y = kBlock / 4; y < picture.height; y += kBlock / 2) {
    for (int x = kBlock / 4; x < picture.width; x += kBlock / 2) {
      Colour expected = kBlockColours.at(rows[y / kBlock][x / kBlock]);
      if (grey) expected = MakeColour(RedOf(expected), RedOf(expected), RedOf(expected));
      const Picture one{1, 1, {picture.At(x, y)}};
      EXPECT_LE(test::LargestChannelDifference(one, {1, 1, {expected}}), tolerance) << "at " << x << ", " << y;
    }
  }
}

const std::vector<std::string> kShown = {"ABC", "DEF"};

TEST(JpegReader, EveryFormReadsToItsColours) {
  struct Form {
    const char* name;
    test::JpegOptions options;
    bool grey = false;
  };
  const std::vector<Form> forms = {
      {"baseline", {.form = JpegForm::Baseline}},
      {"baseline 4:2:0", {.form = JpegForm::Baseline, .subsampled = true}},
      {"progressive", {.form = JpegForm::Progressive}},
      {"progressive 4:2:0", {.form = JpegForm::Progressive, .subsampled = true}},
      {"arithmetic", {.form = JpegForm::Arithmetic}},
      {"restart markers", {.form = JpegForm::Baseline, .subsampled = true, .restartRows = 1}},
      {"greyscale", {.form = JpegForm::Grey}, true},
      {"Adobe CMYK", {.form = JpegForm::AdobeCmyk}},
      {"Adobe YCCK", {.form = JpegForm::AdobeYcck}},
      {"plain CMYK", {.form = JpegForm::PlainCmyk}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    ExpectBlocks(DecodePicture(test::EncodeJpeg(Blocks(kShown), form.options), PictureKind::Jpeg), kShown, 6,
                 form.grey);
  }
}

TEST(JpegReader, ExifOrientationIsApplied) {
  // How a camera stores the picture kShown for each orientation tag.
  const std::vector<std::vector<std::string>> stored = {
      {"ABC", "DEF"},     {"CBA", "FED"},     {"FED", "CBA"},     {"DEF", "ABC"},
      {"AD", "BE", "CF"}, {"CF", "BE", "AD"}, {"FC", "EB", "DA"}, {"DA", "EB", "FC"},
  };
  for (int orientation = 1; orientation <= 8; ++orientation) {
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE("orientation " + std::to_string(orientation) + (bigEndian ? " MM" : " II"));
      const std::vector<std::uint8_t> file =
          test::EncodeJpeg(Blocks(stored[static_cast<std::size_t>(orientation - 1)]),
                           {.app1 = test::ExifWithOrientation(orientation, bigEndian)});
      ExpectBlocks(DecodePicture(file, PictureKind::Jpeg), kShown, 6);
    }
  }
}

TEST(JpegReader, DamagedOrUnknownOrientationKeepsThePictureAsStored) {
  std::vector<std::uint8_t> cut = test::ExifWithOrientation(6, true);
  cut.resize(cut.size() - 8);  // the entry's value is missing
  std::vector<std::uint8_t> notExif = test::ExifWithOrientation(6, true);
  notExif[0] = 'X';  // an APP1 of some other kind
  for (const auto& app1 : {test::ExifWithOrientation(0, false), test::ExifWithOrientation(9, true), cut, notExif}) {
    ExpectBlocks(DecodePicture(test::EncodeJpeg(Blocks(kShown), {.app1 = app1}), PictureKind::Jpeg), kShown, 6);
  }
}

TEST(JpegReader, ScalesDownWhileDecodingToTheSizeAskedFor) {
  const Picture photo = test::MakePhoto(400, 300, [](int x, int y) {
    return MakeColour(static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(y / 2), 90);
  });
  const std::vector<std::uint8_t> file = test::EncodeJpeg(photo);
  const std::vector<std::uint8_t> turned = test::EncodeJpeg(photo, {.app1 = test::ExifWithOrientation(6, false)});
  struct Case {
    bool turned;
    int minWidth;
    int minHeight;
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {false, 0, 0, 400, 300},
      {false, 1, 1, 50, 38},
      {false, 50, 0, 50, 38},
      {false, 51, 0, 100, 75},
      {false, 150, 0, 200, 150},
      {false, 0, 76, 200, 150},
      {false, 150, 150, 200, 150},
      {false, 201, 0, 400, 300},
      {false, 500, 500, 400, 300},
      // Turned by its orientation the photo shows 300 x 400: the sizes asked for are the shown ones.
      {true, 0, 0, 300, 400},
      {true, 150, 0, 150, 200},
      {true, 0, 150, 150, 200},
      {true, 0, 100, 75, 100},
      {true, 38, 0, 38, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.turned ? "turned, at least " : "at least ") + std::to_string(c.minWidth) + " x " +
                 std::to_string(c.minHeight));
    const Picture picture =
        DecodePicture(c.turned ? turned : file, PictureKind::Jpeg, {.minWidth = c.minWidth, .minHeight = c.minHeight});
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
  }
}

// A real file's headers with the frame's size replaced, and nothing after the scan header.
std::vector<std::uint8_t> HeadersClaiming(std::uint16_t width, std::uint16_t height) {
  std::vector<std::uint8_t> file = test::EncodeJpeg(Blocks({"A"}), {.form = JpegForm::Grey});
  for (std::size_t i = 2; i + 9 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      file[i + 5] = static_cast<std::uint8_t>(height >> 8);
      file[i + 6] = static_cast<std::uint8_t>(height);
      file[i + 7] = static_cast<std::uint8_t>(width >> 8);
      file[i + 8] = static_cast<std::uint8_t>(width);
    }
    if (file[i] == 0xFF && file[i + 1] == 0xDA) {
      file.resize(i + 2 + (std::size_t{file[i + 2]} << 8 | file[i + 3]));
      break;
    }
  }
  return file;
}

TEST(JpegReader, SizeIsRefusedFromTheHeader) {
  struct Case {
    std::uint16_t width;
    std::uint16_t height;
    test::Refusal refusal;
  };
  const std::vector<Case> cases = {
      {16385, 1, {kPhotoTooLargeMessage, true}},
      {1, 16385, {kPhotoTooLargeMessage, true}},
      {8193, 8193, {kPhotoTooLargeMessage, true}},
      {65535, 65535, {kPhotoTooLargeMessage, true}},  // beyond libjpeg's own limit too
      // Within the limits the header passes, and the missing scan data is what is refused.
      {16384, 1, {kCut, false}},
      {16384, 4096, {kCut, false}},
      {0, 1, {kNotValid, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    test::ExpectRefused(HeadersClaiming(c.width, c.height), PictureKind::Jpeg, c.refusal);
  }
}

// Cut anywhere, even in its end marker alone, a file is a read error: the decoder reads ahead of
// the last pixels, so a cut there cannot be told from a cut in the last scan.
TEST(JpegReader, CutFileIsAReadError) {
  for (const JpegForm form : {JpegForm::Baseline, JpegForm::Progressive}) {
    const std::vector<std::uint8_t> file = test::EncodeJpeg(Blocks({"AB"}), {.form = form, .subsampled = true});
    SCOPED_TRACE(form == JpegForm::Baseline ? "baseline" : "progressive");
    test::ExpectCutsRefused(file, PictureKind::Jpeg, file.size());
  }
}

TEST(JpegReader, DamagedFileIsNotValid) {
  const std::vector<std::uint8_t> good = test::EncodeJpeg(Blocks({"AB"}));
  const auto damaged = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> file = good;
    file[at] = value;
    return file;
  };
  const std::string text = "This is a text file, not a JPEG image at all.";
  const std::vector<std::vector<std::uint8_t>> files = {
      {text.begin(), text.end()},
      damaged(1, 0xD9),  // no start-of-image marker
      // a frame header whose length does not fit its one component
      {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 8, 0, 16, 0, 16, 1, 1, 0x11, 0, 0xFF, 0xD9},
      test::EncodeJpeg(Blocks({"A"}), {.form = JpegForm::ManyScans}),  // more scans than any real file
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE("file " + std::to_string(i));
    test::ExpectRefused(files[i], PictureKind::Jpeg, {kNotValid});
  }
}

// The bytes in a scratch file, from `at` on after as many zero bytes, the file at `at`.
FileHandle FileHolding(const std::vector<std::uint8_t>& bytes, long at = 0) {
  FileHandle file(std::tmpfile());
  std::vector<std::uint8_t> content(static_cast<std::size_t>(at), 0);
  content.insert(content.end(), bytes.begin(), bytes.end());
  if (!content.empty()) std::fwrite(content.data(), 1, content.size(), file.get());
  std::fseek(file.get(), at, SEEK_SET);
  return file;
}

// Read from a file as the decoder goes, from where the file stands, a JPEG is the picture its
// bytes are held in memory, scaled and turned alike; cut short, or longer than the bytes
// allowed, it is a read error; damaged, not valid.
TEST(JpegReader, AFileReadAsItGoesGivesWhatItsBytesGive) {
  const Picture photo = test::MakePhoto(200, 120, [](int x, int y) {
    return MakeColour(static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(x ^ y),
                      static_cast<std::uint8_t>(3 * y));
  });
  struct Case {
    const char* name;
    test::JpegOptions options;
    JpegScaling least;
  };
  const std::vector<Case> cases = {
      {"baseline 4:2:0", {.form = JpegForm::Baseline, .subsampled = true}, {}},
      {"progressive at 1/4", {.form = JpegForm::Progressive}, {.minLongSide = 50}},
      {"restart markers at 1/8",
       {.form = JpegForm::Baseline, .subsampled = true, .restartRows = 1},
       {.minLongSide = 1}},
      {"turned by EXIF", {.form = JpegForm::Baseline, .app1 = test::ExifWithOrientation(6, false)}, {}},
      {"Adobe CMYK", {.form = JpegForm::AdobeCmyk}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = test::EncodeJpeg(photo, c.options);
    const Picture held = DecodeJpeg(bytes, kPhotoLimits, c.least);
    const FileHandle file = FileHolding(bytes, 5);
    const JpegSize size = ReadJpegSize(JpegStream{file.get(), bytes.size()}, kPhotoLimits);
    const JpegSize heldSize = ReadJpegSize(bytes, kPhotoLimits);
    EXPECT_EQ(size.width, heldSize.width);
    EXPECT_EQ(size.height, heldSize.height);
    std::fseek(file.get(), 5, SEEK_SET);
    const Picture streamed = DecodeJpeg(JpegStream{file.get(), bytes.size()}, kPhotoLimits, c.least);
    EXPECT_EQ(streamed.width, held.width);
    EXPECT_EQ(streamed.height, held.height);
    EXPECT_EQ(streamed.pixels, held.pixels);
  }

  const std::vector<std::uint8_t> bytes = test::EncodeJpeg(photo, {.form = JpegForm::Progressive});
  const auto refusal = [](const std::vector<std::uint8_t>& file, std::size_t maxBytes) {
    const FileHandle held = FileHolding(file);
    try {
      DecodeJpeg(JpegStream{held.get(), maxBytes}, kPhotoLimits);
    } catch (const Error& error) {
      return std::string(error.what());
    }
    return std::string("read");
  };
  EXPECT_EQ(refusal(bytes, bytes.size()), "read");
  EXPECT_EQ(refusal({bytes.begin(), bytes.end() - 100}, bytes.size()), kCut);
  EXPECT_EQ(refusal(bytes, bytes.size() - 100), kCut);
  EXPECT_EQ(refusal({}, 0), kCut);
  EXPECT_EQ(refusal(test::EncodeJpeg(Blocks({"A"}), {.form = JpegForm::ManyScans}), 1 << 20), kNotValid);
}

}  // namespace
}  // namespace kanvik
