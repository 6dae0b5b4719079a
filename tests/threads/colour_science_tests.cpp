#include <gtest/gtest.h>

#include <random>

#include "threads/colour_science.h"

namespace kanvik {
namespace {

struct PublishedPair {
  int number;
  Lab first;
  Lab second;
  double deltaE;
};

// Table 1 of G. Sharma, W. Wu, E. N. Dalal, "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical observations", Color Research
// and Application 30 (1), 2005. The pairs probe the hue wrap-around, the mean-hue cases and
// near-neutral colours, where implementations usually go wrong.
constexpr PublishedPair kSharmaPairs[] = {
    {1, {50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {2, {50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {3, {50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {4, {50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {5, {50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {6, {50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {7, {50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {8, {50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {9, {50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {10, {50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {11, {50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {12, {50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {13, {50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {14, {50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {15, {50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {16, {50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {17, {50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {18, {50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {19, {50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {20, {50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {21, {50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {22, {50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {23, {50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {24, {50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {25, {60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {26, {63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {27, {61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {28, {35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {29, {22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {30, {36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {31, {90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {32, {90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {33, {6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {34, {2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(Ciede2000, MatchesThePublishedPairsToFourDecimalsInEitherOrder) {
  for (const PublishedPair& pair : kSharmaPairs) {
    SCOPED_TRACE(pair.number);
    EXPECT_NEAR(Ciede2000(pair.first, pair.second), pair.deltaE, 0.5e-4);
    EXPECT_NEAR(Ciede2000(pair.second, pair.first), pair.deltaE, 0.5e-4);
  }
}

TEST(Ciede2000, IsZeroForEqualColours) {
  for (const Lab lab : {Lab{0, 0, 0}, Lab{50, 0, 0}, Lab{53.24, 80.09, 67.2}, Lab{30, -20, -40}})
    EXPECT_EQ(Ciede2000(lab, lab), 0.0);
}

// Searches pass over candidates by this bound, so one case above the true difference would give a
// wrong match somewhere.
TEST(Ciede2000LowerBound, NeverExceedsTheDifference) {
  for (const PublishedPair& pair : kSharmaPairs) EXPECT_LE(Ciede2000LowerBound(pair.first, pair.second), pair.deltaE);
  std::mt19937 random(2000);
  std::uniform_real_distribution<double> lightness(0, 100);
  std::uniform_real_distribution<double> axis(-128, 128);
  for (int i = 0; i < 200000; ++i) {
    const Lab x{lightness(random), axis(random), axis(random)};
    // Every other pair close together, where the bound is tight and rounding could show.
    const Lab y = i % 2 == 0 ? Lab{lightness(random), axis(random), axis(random)}
                             : Lab{x.L + axis(random) / 64, x.a + axis(random) / 64, x.b + axis(random) / 64};
    ASSERT_LE(Ciede2000LowerBound(x, y), Ciede2000(x, y) + 1e-12)
        << x.L << " " << x.a << " " << x.b << " / " << y.L << " " << y.a << " " << y.b;
  }
}

struct KnownLab {
  Colour colour;
  Lab lab;
};

TEST(LabFromColour, GivesTheKnownValuesOfBlackWhiteAndThePrimaries) {
  // Reference values for sRGB under D65 (B. Lindbloom's calculator, 4 decimals).
  const KnownLab cases[] = {
      {MakeColour(0, 0, 0), {0, 0, 0}},
      {MakeColour(255, 255, 255), {100, 0, 0}},
      {MakeColour(255, 0, 0), {53.2408, 80.0925, 67.2032}},
      {MakeColour(0, 255, 0), {87.7347, -86.1827, 83.1793}},
      {MakeColour(0, 0, 255), {32.2970, 79.1875, -107.8602}},
  };
  for (const KnownLab& known : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << known.colour);
    const Lab lab = LabFromColour(known.colour);
    EXPECT_NEAR(lab.L, known.lab.L, 1e-3);
    EXPECT_NEAR(lab.a, known.lab.a, 1e-3);
    EXPECT_NEAR(lab.b, known.lab.b, 1e-3);
  }
}

TEST(LabFromColour, KeepsEveryGreyNeutral) {
  for (int v = 0; v < 256; ++v) {
    const auto c = static_cast<std::uint8_t>(v);
    const Lab lab = LabFromColour(MakeColour(c, c, c));
    EXPECT_NEAR(lab.a, 0, 1e-9) << v;
    EXPECT_NEAR(lab.b, 0, 1e-9) << v;
  }
}

TEST(SrgbLinear, RoundTripsEveryChannelValueAndClampsOutsideZeroToOne) {
  for (int v = 0; v < 256; ++v) EXPECT_EQ(Srgb8FromLinear(LinearFromSrgb8(static_cast<std::uint8_t>(v))), v);
  EXPECT_EQ(LinearFromSrgb8(0), 0.0);
  EXPECT_EQ(LinearFromSrgb8(255), 1.0);
  EXPECT_NEAR(LinearFromSrgb8(128), 0.2158605, 1e-7);
  EXPECT_EQ(Srgb8FromLinear(-0.5), 0);
  EXPECT_EQ(Srgb8FromLinear(7.0), 255);
}

}  // namespace
}  // namespace kanvik
