#pragma once

// The pictures the PNG, GIF and WebP fixture files of tests/reader/photos show (written once by
// photos/make_photos.py from the same tables), and small helpers for the photo reader tests.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/picture_file.h"
#include "raster/colour.h"
#include "raster/picture.h"

namespace kanvik::test {

/// The bytes of tests/reader/photos/<name>.
std::vector<std::uint8_t> PhotoFixture(const std::string& name);

/// The 4 x 3 fixture pictures, row by row from the top.
inline constexpr std::array<Colour, 12> kFixtureColours = {
    MakeColour(255, 0, 0),   MakeColour(0, 255, 0),     MakeColour(0, 0, 255),    MakeColour(255, 255, 255),
    MakeColour(0, 0, 0),     MakeColour(128, 128, 128), MakeColour(255, 255, 0),  MakeColour(0, 255, 255),
    MakeColour(255, 0, 255), MakeColour(10, 20, 30),    MakeColour(200, 100, 50), MakeColour(1, 2, 3)};
inline constexpr std::array<std::uint8_t, 12> kFixtureAlphas = {255, 255, 255, 255, 0, 128, 255, 64, 255, 255, 0, 200};
inline constexpr std::array<std::uint8_t, 12> kFixtureGreys = {0, 255, 128, 7, 64, 200, 33, 99, 1, 2, 250, 180};

/// The 4 x 3 picture of the given colours.
Picture FixturePicture(const std::array<Colour, 12>& colours);
/// kFixtureColours seen over white through kFixtureAlphas.
Picture FixtureOverWhite(const std::array<Colour, 12>& colours);
/// The grey values as colours.
std::array<Colour, 12> FixtureGreyColours();
/// The 11 x 7 gradient of the interlaced fixtures: (23x, 37y, 11(x + y)) modulo 256.
Picture GradientPicture();

/// A picture made pixel by pixel.
Picture MakePhoto(int width, int height, const std::function<Colour(int x, int y)>& colourAt);

/// The message an action throws as Error, "" for none; overLimit tells an OverLimitError.
struct Refusal {
  std::string message;
  bool overLimit = false;
};
Refusal RefusalOf(const std::function<void()>& action);

/// A fixture file and the picture it shows.
struct FixtureForm {
  const char* file;
  Picture expected;
};

/// Expects each fixture, decoded as that kind, to be exactly its picture.
void ExpectFixturesRead(const std::vector<FixtureForm>& forms, PictureKind kind);

/// Expects the file, decoded as that kind, to be refused as given.
void ExpectRefused(const std::vector<std::uint8_t>& file, PictureKind kind, const Refusal& expected);

/// Expects every cut of the file to fewer than `until` bytes to be refused as cut short.
void ExpectCutsRefused(const std::vector<std::uint8_t>& file, PictureKind kind, std::size_t until);

/// The largest difference of any channel between two pictures of one size.
int LargestChannelDifference(const Picture& a, const Picture& b);

}  // namespace kanvik::test
