/*
 * Checks that the indexed PNG encoder throws on sizes, palettes and pixel indices that do not fit
 * together, and that a valid picture decodes to the same colours.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "formats/png_writer.h"
#include "raster/colour.h"
#include "raster/error.h"
#include "support/png_decode.h"

namespace kanvik {
namespace {

TEST(EncodeIndexedPng, RefusesSizesAndIndicesThatDoNotFit) {
  const std::vector<Colour> two = {kBlack, kWhite};
  const std::vector<std::uint8_t> sixPixels = {0, 1, 0, 1, 1, 0};
  EXPECT_THROW(EncodeIndexedPng(3, 3, two, sixPixels), Error);
  // The product of -3 and -2 is 6, the right pixel count, so only a check of the signs catches
  // this.
  EXPECT_THROW(EncodeIndexedPng(-3, -2, two, sixPixels), Error);
  EXPECT_THROW(EncodeIndexedPng(3, 2, std::vector<Colour>{}, sixPixels), Error);
  // One colour more than an 8-bit index can reach.
  EXPECT_THROW(EncodeIndexedPng(3, 2, std::vector<Colour>(257, kBlack), sixPixels), Error);
  EXPECT_THROW(EncodeIndexedPng(3, 2, two, std::vector<std::uint8_t>{0, 1, 2, 1, 1, 0}), Error);
  EXPECT_TRUE(EncodeIndexedPng(0, 0, two, {}).empty());
  const test::DecodedPng decoded = test::DecodePng(EncodeIndexedPng(3, 2, two, sixPixels));
  EXPECT_EQ(decoded.pixels, (std::vector<Colour>{kBlack, kWhite, kBlack, kWhite, kWhite, kBlack}));
}

}  // namespace
}  // namespace kanvik
