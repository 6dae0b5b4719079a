#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/mono_image.h"

namespace kanvik::test {

/// Compares the part of `image` whose top-left corner is (x0, y0) with rows of ASCII art
/// ('#' black ink, '.' white paper), naming the first wrong pixel.
testing::AssertionResult MatchesArt(const MonoImage& image, int x0, int y0, const std::vector<std::string>& art);

/// The region as ASCII art, one string a row.
std::vector<std::string> ToArt(const MonoImage& image, int x0, int y0, int width, int height);

/// The image's rows bottom row first, each padded to 4 bytes, as a BMP file or a glyph resource
/// stores them.
std::vector<std::uint8_t> StoredRows(const MonoImage& image);

}  // namespace kanvik::test
