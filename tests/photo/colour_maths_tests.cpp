// The reduction's own colour arithmetic against the thread table's and the C library's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "photo/delta_e.h"
#include "photo/exact_maths.h"
#include "photo/srgb.h"
#include "threads/colour_science.h"

namespace kanvik::photo {
namespace {

// Sharma, Wu and Dalal's test pairs for CIEDE2000 (2005), with the published differences. They
// include the pairs whose hues lie almost 180 degrees apart, where the mean hue jumps.
struct SharmaPair {
  Lab first;
  Lab second;
  // Published to four decimals, which sets the tolerance of the test that reads it.
  double deltaE;
};

// The rows starting {50, 2.49, -0.001} straddle the jump. Against b = 0.0010 the two hues are
// exactly 180 degrees apart and the difference is 7.1792; at 0.0011 they pass 180, the mean hue
// flips to the other side and the difference becomes 7.2195. The rows with a and b swapped do the
// same between 4.8045 and 4.7461.
const SharmaPair kSharmaPairs[] = {
    {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
    {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
    {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
    {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
    {{50, -1.1848, -84.8006}, {50, 0, -82.7485}, 1.0000},
    {{50, -0.9009, -85.5211}, {50, 0, -82.7485}, 1.0000},
    {{50, 0, 0}, {50, -1, 2}, 2.3669},
    {{50, -1, 2}, {50, 0, 0}, 2.3669},
    {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
    {{50, 2.49, -0.001}, {50, -2.49, 0.0010}, 7.1792},
    {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
    {{50, 2.49, -0.001}, {50, -2.49, 0.0012}, 7.2195},
    {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},
    {{50, -0.001, 2.49}, {50, 0.0010, -2.49}, 4.8045},
    {{50, -0.001, 2.49}, {50, 0.0011, -2.49}, 4.7461},
    {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
    {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
    {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
    {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
    {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
    {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
    {{50, 2.5, 0}, {50, 3.2972, 0}, 1.0000},
    {{50, 2.5, 0}, {50, 1.8634, 0.5757}, 1.0000},
    {{50, 2.5, 0}, {50, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(DeltaE00, GivesThePublishedDifferencesOfTheTestPairs) {
  for (const SharmaPair& pair : kSharmaPairs) {
    const double d = DeltaE00(MakeLabPoint(pair.first), MakeLabPoint(pair.second));
    // Half a unit in the fourth decimal is the most a correct result can differ from a rounded
    // published figure.
    EXPECT_NEAR(d, pair.deltaE, 5e-5) << pair.first.L << " " << pair.first.a << " " << pair.first.b << " / "
                                      << pair.second.L << " " << pair.second.a << " " << pair.second.b;
    // The swapped order is compared with d rather than with the table, so it can be held to 1e-12.
    EXPECT_NEAR(DeltaE00(MakeLabPoint(pair.second), MakeLabPoint(pair.first)), d, 1e-12) << "not symmetric";
  }
}

TEST(DeltaE00, AgreesWithTheThreadTablesFormulaOnRandomColours) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> lightness(0, 100);
  std::uniform_real_distribution<double> axis(-110, 110);
  std::uniform_real_distribution<double> step(-6, 6);
  for (int i = 0; i < 20000; ++i) {
    const Lab first{lightness(random), axis(random), axis(random)};
    // Half the pairs close together, as most of the reduction's are.
    const Lab second = i % 2 == 0 ? Lab{lightness(random), axis(random), axis(random)}
                                  : Lab{first.L + step(random), first.a + step(random), first.b + step(random)};
    const double reference = Ciede2000(first, second);
    // The tolerance is relative for differences above 1 and stays at 1e-9 below that, so nearly
    // equal colours do not ask for more digits than the arithmetic can give. A reference of 50
    // allows 5e-8.
    ASSERT_NEAR(DeltaE00(MakeLabPoint(first), MakeLabPoint(second)), reference, 1e-9 * std::max(1.0, reference))
        << first.L << " " << first.a << " " << first.b << " / " << second.L << " " << second.a << " " << second.b;
  }
  // Greys, and a grey beside a colour.
  EXPECT_NEAR(DeltaE00(MakeLabPoint({40, 0, 0}), MakeLabPoint({60, 0, 0})), Ciede2000({40, 0, 0}, {60, 0, 0}), 1e-12);
  // A grey has zero chroma and so no hue of its own; both formulas have to treat that case alike.
  EXPECT_NEAR(DeltaE00(MakeLabPoint({40, 0, 0}), MakeLabPoint({45, 10, -30})), Ciede2000({40, 0, 0}, {45, 10, -30}),
              1e-12);
  // Identical colours must give exactly zero, not a small rounding residue.
  EXPECT_EQ(DeltaE00(MakeLabPoint({40, 3, -7}), MakeLabPoint({40, 3, -7})), 0);
}

TEST(ExactMaths, AgreesWithTheCLibraryOverTheRangesUsed) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 20000; ++i) {
    // Exponents run from 0 down to -130, where the result is about 3.5e-57. The tolerance is
    // scaled by the result, because a fixed one would accept even zero there.
    const double e = -130 * unit(random);
    EXPECT_NEAR(ExactExp(e), std::exp(e), 4e-15 * std::exp(e));
    // Just inside minus half pi to half pi.
    const double s = (unit(random) - 0.5) * 3.14159;
    EXPECT_NEAR(ExactSin(s), std::sin(s), 4e-16);
    // Both coordinates run from -100 to 100, so the draws cover all four quadrants.
    const double y = (unit(random) - 0.5) * 200;
    const double x = (unit(random) - 0.5) * 200;
    EXPECT_NEAR(ExactAtan2(y, x), std::atan2(y, x), 1e-15);
    // The added 1e-6 keeps the argument above zero.
    const double c = 1.2 * unit(random) + 1e-6;
    EXPECT_NEAR(ExactCbrt(c), std::cbrt(c), 1e-15);
    const double p = unit(random);
    EXPECT_NEAR(ExactPower2p4(p), std::pow(p, 2.4), 1e-15);
  }
  // Points on the axes and diagonals, which random draws practically never hit. For example (0,
  // -1) must give pi and (-1, 0) minus half pi.
  for (const double x : {0.0, 1.0, -1.0}) {
    EXPECT_NEAR(ExactAtan2(x, -1), std::atan2(x, -1), 1e-15);
    EXPECT_NEAR(ExactAtan2(-1, x), std::atan2(-1, x), 1e-15);
  }
  EXPECT_EQ(ExactAtan2(0, 0), 0);
  // The true value is near 1e-348, below the smallest positive double, so the result has to be
  // zero.
  EXPECT_EQ(ExactExp(-800), 0);
}

TEST(Srgb, LevelsMatchTheThreadTablesAndComeBackExactly) {
  const auto& levels = LinearLevels();
  for (int k = 0; k < 256; ++k) {
    const auto level = static_cast<std::uint8_t>(k);
    EXPECT_NEAR(levels[level], LinearFromSrgb8(level), 1e-15) << k;
    // Both sources of linear values must encode back to the level they came from, so their tiny
    // differences may not push a value across a rounding boundary.
    EXPECT_EQ(Srgb8OfLinear(levels[level]), level);
    EXPECT_EQ(Srgb8OfLinear(LinearFromSrgb8(level)), level);
  }
  // Values outside 0 to 1 are clamped to the end levels instead of wrapping round in the byte.
  EXPECT_EQ(Srgb8OfLinear(-1), 0);
  EXPECT_EQ(Srgb8OfLinear(2), 255);
  EXPECT_EQ(Srgb8OfLinear(0.5), 188);  // half the light encodes as level 187.52
}

TEST(Srgb, LabMatchesTheThreadTables) {
  std::mt19937 random(4);
  for (int i = 0; i < 5000; ++i) {
    // The mask keeps the low 24 bits, one byte for each channel.
    const Colour colour = random() & 0xFFFFFF;
    const LabPoint mine = LabOfColour(colour);
    const Lab theirs = LabFromColour(colour);
    ASSERT_NEAR(mine.L, theirs.L, 1e-9) << std::hex << colour;
    ASSERT_NEAR(mine.a, theirs.a, 1e-9) << std::hex << colour;
    ASSERT_NEAR(mine.b, theirs.b, 1e-9) << std::hex << colour;
  }
  // Equal channels must give exactly zero on both axes, so that a grey carries no faint hue from
  // rounding.
  EXPECT_EQ(LabOfColour(0x808080).a, 0);
  EXPECT_EQ(LabOfColour(0x808080).b, 0);
}

}  // namespace
}  // namespace kanvik::photo
