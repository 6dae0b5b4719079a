/*
 * Supplies the expected pictures and the checks that the photo reader tests share. Fixture bytes
 * are loaded from disk, decoded with DecodePicture and compared with pictures built in memory from
 * the colour, alpha and grey tables of the header. Those tables are matched to pixels by position,
 * row by row in a picture 4 wide and 3 high, so their order must agree with the fixture files.
 * Refusals take the other path: RefusalOf turns a thrown error into a value, and the Expect
 * helpers compare that value.
 */
#include "photo_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "formats/byte_cursor.h"
#include "formats/photo_pixels.h"
#include "raster/error.h"

namespace kanvik::test {

std::vector<std::uint8_t> PhotoFixture(const std::string& name) {
  std::ifstream in(std::string(KANVIK_PHOTO_FIXTURES) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  // The stream-buffer iterators deliver bytes unformatted; formatted reading would skip bytes that
  // look like white space.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Picture FixturePicture(const std::array<Colour, 12>& colours) { return {4, 3, {colours.begin(), colours.end()}}; }

Picture FixtureOverWhite(const std::array<Colour, 12>& colours) {
  Picture picture = FixturePicture(colours);
  // The alpha is taken by pixel index. Grey 128 with alpha 128 becomes 191, and alpha 0 gives
  // white whatever the colour.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const Colour c = picture.pixels[i];
    const unsigned alpha = kFixtureAlphas[i];
    picture.pixels[i] =
        MakeColour(OverWhite(RedOf(c), alpha), OverWhite(GreenOf(c), alpha), OverWhite(BlueOf(c), alpha));
  }
  return picture;
}

std::array<Colour, 12> FixtureGreyColours() {
  std::array<Colour, 12> colours{};
  std::transform(kFixtureGreys.begin(), kFixtureGreys.end(), colours.begin(),
                 [](std::uint8_t g) { return MakeColour(g, g, g); });
  return colours;
}

Picture MakePhoto(int width, int height, const std::function<Colour(int x, int y)>& colourAt) {
  Picture picture = FilledPicture(width, height, kBlack);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          colourAt(x, y);
  return picture;
}

Picture GradientPicture() {
  return MakePhoto(11, 7, [](int x, int y) {
    // At the last pixel, (10, 6), the channels are 230, 222 and 176, so the casts to a byte lose
    // nothing.
    return MakeColour(static_cast<std::uint8_t>(x * 23), static_cast<std::uint8_t>(y * 37),
                      static_cast<std::uint8_t>((x + y) * 11));
  });
}

Refusal RefusalOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const OverLimitError& error) {
    // This handler stands before the one for Error because handlers are tried in order and the
    // first match wins.
    return {error.what(), true};
  } catch (const Error& error) {
    return {error.what(), false};
  }
  // An empty message means that nothing was thrown, so a file that decodes unexpectedly fails the
  // comparison in ExpectRefused.
  return {};
}

void ExpectFixturesRead(const std::vector<FixtureForm>& forms, PictureKind kind) {
  for (const FixtureForm& form : forms) {
    SCOPED_TRACE(form.file);
    const Picture picture = DecodePicture(PhotoFixture(form.file), kind);
    EXPECT_EQ(picture.width, form.expected.width);
    EXPECT_EQ(picture.height, form.expected.height);
    EXPECT_EQ(picture.pixels, form.expected.pixels);
  }
}

void ExpectRefused(const std::vector<std::uint8_t>& file, PictureKind kind, const Refusal& expected) {
  const Refusal refusal = RefusalOf([&] { DecodePicture(file, kind); });
  EXPECT_EQ(refusal.message, expected.message);
  EXPECT_EQ(refusal.overLimit, expected.overLimit);
}

void ExpectCutsRefused(const std::vector<std::uint8_t>& file, PictureKind kind, std::size_t until) {
  for (std::size_t size = 0; size < until && size < file.size(); ++size) {
    SCOPED_TRACE("cut to " + std::to_string(size) + " of " + std::to_string(file.size()) + " bytes");
    ExpectRefused({file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)}, kind, {kStreamReadError});
  }
}

int LargestChannelDifference(const Picture& a, const Picture& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      largest = std::max(largest, std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                           static_cast<int>((b.pixels[i] >> shift) & 0xFF)));
  // 256 is above any possible channel difference, so pictures with unequal pixel counts fail every
  // tolerance.
  return a.pixels.size() == b.pixels.size() ? largest : 256;
}

}  // namespace kanvik::test
