/*
 * Holds the colour formulas to three kinds of reference: published figures, a slower direct
 * calculation written here, and exact bit patterns. The difference formula is checked first, then
 * the bounds that must stay under it, then the sRGB and Lab conversions that feed it, and last the
 * maths functions beneath them all. Random cases come from generators seeded with constants inside
 * the test, and the long loops use ASSERT so that the first bad case ends them. Exact comparison
 * is kept for results that must not vary by a bit; elsewhere the tolerance says how much rounding
 * is acceptable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "threads/colour_science.h"
#include "threads/exact_maths.h"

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
const PublishedPair kSharmaPairs[] = {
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

// The formula as Sharma, Wu and Dalal write it, with hue angles and the C library's functions: the
// reference the program's angle-free, exact version must agree with.
double TextbookCiede2000(const Lab& x, const Lab& y) {
  constexpr double kDegree = std::numbers::pi / 180;
  const double meanChroma = (std::hypot(x.a, x.b) + std::hypot(y.a, y.b)) / 2;
  // Falls from 0.5 for near-greys towards 0 for strong colours: at a mean chroma of 25 the root is
  // sqrt(1/2), so g is about 0.146.
  const double g = 0.5 * (1 - std::sqrt(std::pow(meanChroma, 7) / (std::pow(meanChroma, 7) + std::pow(25.0, 7))));
  const double a1 = (1 + g) * x.a;
  const double a2 = (1 + g) * y.a;
  const double c1 = std::hypot(a1, x.b);
  const double c2 = std::hypot(a2, y.b);
  const auto hue = [](double b, double a) {
    // A grey has no direction, so its hue is set to 0; the mean hue below relies on that value.
    if (a == 0 && b == 0) return 0.0;
    const double h = std::atan2(b, a) / (std::numbers::pi / 180);
    // atan2 gives -180 to 180 degrees, while the case rules below expect 0 to 360.
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(x.b, a1);
  const double h2 = hue(y.b, a2);
  double dh = 0;
  // Takes the shorter way round the circle: from 350 to 10 degrees the plain difference is -340,
  // which becomes 20. With a grey in the pair the difference stays 0.
  if (c1 * c2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dL = y.L - x.L;
  const double dC = c2 - c1;
  const double dH = 2 * std::sqrt(c1 * c2) * std::sin(dh / 2 * kDegree);
  const double meanL = (x.L + y.L) / 2;
  const double meanC = (c1 + c2) / 2;
  double meanH = h1 + h2;
  // When one colour is a grey the sum is left unhalved, and as the grey's hue is 0 it equals the
  // other colour's hue. Otherwise hues more than 180 degrees apart are averaged across zero: 300
  // and 20 sum to 320 and give 340, while 350 and 10 sum to 360 and give 0.
  if (c1 * c2 != 0) {
    if (std::fabs(h1 - h2) <= 180)
      meanH /= 2;
    else
      meanH = meanH < 360 ? (meanH + 360) / 2 : (meanH - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos((meanH - 30) * kDegree) + 0.24 * std::cos(2 * meanH * kDegree) +
                   0.32 * std::cos((3 * meanH + 6) * kDegree) - 0.20 * std::cos((4 * meanH - 63) * kDegree);
  // In degrees, largest at a mean hue of 275, where it is 30; one step of 25 degrees away it has
  // dropped to 30/e, about 11.
  const double rotation = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
  const double rc = 2 * std::sqrt(std::pow(meanC, 7) / (std::pow(meanC, 7) + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
  const double sc = 1 + 0.045 * meanC;
  const double sh = 1 + 0.015 * meanC * t;
  // Never positive, since the doubled angle stays between 0 and 60 degrees. It lowers the result
  // when the chroma and hue differences have the same sign and raises it when they differ.
  const double rt = -std::sin(2 * rotation * kDegree) * rc;
  const double l = dL / sl;
  const double c = dC / sc;
  const double h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

TEST(Ciede2000, MatchesThePublishedPairsToFourDecimalsInEitherOrder) {
  for (const PublishedPair& pair : kSharmaPairs) {
    SCOPED_TRACE(pair.number);
    const double d = Ciede2000(pair.first, pair.second);
    // Half a unit of the fourth decimal, the most that rounding the printed value can account for.
    EXPECT_NEAR(d, pair.deltaE, 0.5e-4);
    // Swapping the colours flips the signs of both the chroma and the hue difference, so their
    // product in the rotation term must come out unchanged.
    EXPECT_NEAR(Ciede2000(pair.second, pair.first), d, 1e-12) << "not symmetric";
  }
}

TEST(Ciede2000, AgreesWithTheTextbookFormulaOnRandomColours) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> lightness(0, 100);
  std::uniform_real_distribution<double> axis(-110, 110);
  std::uniform_real_distribution<double> step(-6, 6);
  for (int i = 0; i < 20000; ++i) {
    const Lab first{lightness(random), axis(random), axis(random)};
    // Half the pairs close together, as most of a reduction's are.
    const Lab second = i % 2 == 0 ? Lab{lightness(random), axis(random), axis(random)}
                                  : Lab{first.L + step(random), first.a + step(random), first.b + step(random)};
    const double reference = TextbookCiede2000(first, second);
    // Relative for differences above 1 and absolute below, so that tiny differences are not held
    // to a tolerance finer than rounding permits.
    ASSERT_NEAR(Ciede2000(first, second), reference, 1e-9 * std::max(1.0, reference))
        << first.L << " " << first.a << " " << first.b << " / " << second.L << " " << second.a << " " << second.b;
  }
  // Greys, a grey beside a colour, and equal colours.
  for (const auto& [x, y] : {std::pair{Lab{40, 0, 0}, Lab{60, 0, 0}}, std::pair{Lab{40, 0, 0}, Lab{45, 10, -30}},
                             std::pair{Lab{0, 0, 0}, Lab{100, 0, 0}}})
    EXPECT_NEAR(Ciede2000(x, y), TextbookCiede2000(x, y), 1e-12);
  // Exact zero is required here: for equal colours the lightness, chroma and cross-product terms
  // each subtract a number from itself.
  for (const Lab lab : {Lab{0, 0, 0}, Lab{50, 0, 0}, Lab{53.24, 80.09, 67.2}, Lab{30, -20, -40}})
    EXPECT_EQ(Ciede2000(lab, lab), 0.0);
}

// The values every machine must give to the last bit: a compiler that contracted a multiply-add
// or a C library function slipped into the formula would change some of them.
TEST(Ciede2000, GivesTheSameBitsOnEveryMachine) {
  // Indexes count from 0, so these two are pairs 17 and 29 of the table. EXPECT_EQ is deliberate,
  // as EXPECT_DOUBLE_EQ would let the last bits drift.
  EXPECT_EQ(Ciede2000(kSharmaPairs[16].first, kSharmaPairs[16].second), 0x1.b263405c43ea6p+4);
  EXPECT_EQ(Ciede2000(kSharmaPairs[28].first, kSharmaPairs[28].second), 0x1.04c4e104f3eb7p+1);
  EXPECT_EQ(Ciede2000(LabFromColour(0x3366CC), LabFromColour(0x2255AA)), 0x1.23c6907eb6ap+3);
  EXPECT_EQ(LabFromColour(0x3366CC).b, 0x1.70fc9f68948dap+5);
}

// Searches pass over candidates by these bounds, so one case above the true difference would give
// a wrong match somewhere.
TEST(Ciede2000LowerBound, NeitherBoundEverExceedsTheDifference) {
  for (const PublishedPair& pair : kSharmaPairs) {
    EXPECT_LE(Ciede2000LowerBound(pair.first, pair.second), pair.deltaE);
    EXPECT_LE(Ciede2000LightnessBound(pair.first, pair.second), pair.deltaE);
  }
  std::mt19937 random(2000);
  std::uniform_real_distribution<double> lightness(0, 100);
  std::uniform_real_distribution<double> axis(-128, 128);
  for (int i = 0; i < 200000; ++i) {
    const Lab x{lightness(random), axis(random), axis(random)};
    // Every other pair close together, where the bound is tight and rounding could show.
    const Lab y = i % 2 == 0 ? Lab{lightness(random), axis(random), axis(random)}
                             : Lab{x.L + axis(random) / 64, x.a + axis(random) / 64, x.b + axis(random) / 64};
    // The slack of 1e-12 is for rounding alone. Between two greys only lightness differs, so both
    // bounds equal the difference itself and leave no margin.
    const double d = Ciede2000(x, y);
    ASSERT_LE(Ciede2000LowerBound(x, y), d + 1e-12)
        << x.L << " " << x.a << " " << x.b << " / " << y.L << " " << y.a << " " << y.b;
    ASSERT_LE(Ciede2000LightnessBound(x, y), d + 1e-12)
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
    // Prints the failing colour in hexadecimal, so its channels can be read off.
    SCOPED_TRACE(testing::Message() << std::hex << known.colour);
    const Lab lab = LabFromColour(known.colour);
    EXPECT_NEAR(lab.L, known.lab.L, 1e-3);
    EXPECT_NEAR(lab.a, known.lab.a, 1e-3);
    EXPECT_NEAR(lab.b, known.lab.b, 1e-3);
    // The constructor stores the chroma and the difference formula reads it for the a* stretch, so
    // it must agree with a and b.
    EXPECT_NEAR(lab.chroma, std::hypot(lab.a, lab.b), 1e-12);
  }
}

// Tested with exact equality because the difference formula recognises a grey by a chroma product
// of exactly 0. A tiny residue in a or b would give the grey a meaningless hue.
TEST(LabFromColour, KeepsEveryGreyExactlyNeutral) {
  for (int v = 0; v < 256; ++v) {
    const auto c = static_cast<std::uint8_t>(v);
    const Lab lab = LabFromColour(MakeColour(c, c, c));
    EXPECT_EQ(lab.a, 0) << v;
    EXPECT_EQ(lab.b, 0) << v;
    EXPECT_EQ(lab.chroma, 0) << v;
  }
}

TEST(SrgbLinear, RoundTripsEveryChannelValueAndClampsOutsideZeroToOne) {
  for (int v = 0; v < 256; ++v) {
    const auto level = static_cast<std::uint8_t>(v);
    // Holds because each level's linear value lies strictly between the midpoints on either side
    // of it.
    EXPECT_EQ(Srgb8FromLinear(LinearFromSrgb8(level)), v);
    EXPECT_EQ(LinearLevels()[level], LinearFromSrgb8(level));
    // The C library's curve, within a few units of the last place.
    const double encoded = v / 255.0;
    // Levels 0 to 10 fall on the straight piece (10/255 is about 0.0392) and 11 upwards on the
    // power curve (11/255 is about 0.0431), so the loop covers both.
    const double libm = encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
    EXPECT_NEAR(LinearFromSrgb8(level), libm, 1e-15) << v;
  }
  // Both ends are exact: 0 divided by 12.92 is 0, and 255 gives a base of 1, whose power is 1.
  EXPECT_EQ(LinearFromSrgb8(0), 0.0);
  EXPECT_EQ(LinearFromSrgb8(255), 1.0);
  EXPECT_NEAR(LinearFromSrgb8(128), 0.2158605, 1e-7);
  EXPECT_EQ(Srgb8FromLinear(0.5), 188);  // half the light encodes as level 187.52
  // A negative value passes no midpoint and gives level 0; 7.0 passes all 255 and gives 255.
  EXPECT_EQ(Srgb8FromLinear(-0.5), 0);
  EXPECT_EQ(Srgb8FromLinear(7.0), 255);
}

// The nearest level is found through steps of linear light; it must be exactly the level the plain
// search over the 255 midpoints gives, at the midpoints themselves above all.
TEST(SrgbLinear, TheNearestLevelIsThePlainSearchsEverywhere) {
  std::vector<double> midpoint;
  for (int k = 0; k < 255; ++k) {
    const double encoded = (k + 0.5) / 255;
    // Uses the same power function and the same steps as the code under test, so the midpoints
    // match bit for bit. With std::pow a last-place difference could fail the checks made exactly
    // on a midpoint.
    midpoint.push_back(encoded <= 0.04045 ? encoded / 12.92 : ExactPower2p4((encoded + 0.055) / 1.055));
  }
  const auto plain = [&](double v) {
    // Counts the midpoints at or below v, so a tie goes up: the first midpoint, about 0.00015176,
    // gives level 1 and the next double below it gives 0.
    return static_cast<int>(std::upper_bound(midpoint.begin(), midpoint.end(), v) - midpoint.begin());
  };
  // The edges of the stepped search: 1.0 leaves it for the plain search, the double just below 1.0
  // falls in its last step, and -0.0 compares equal to 0 and so stays within it.
  std::vector<double> values = {0.0, 1.0, -0.0, std::nextafter(1.0, 0.0), 1e-300};
  for (const double m : midpoint)
    for (const double v : {m, std::nextafter(m, 0.0), std::nextafter(m, 1.0)}) values.push_back(v);
  std::mt19937 random(12);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 100000; ++i) values.push_back(unit(random));
  // The start of each of the 4096 steps, exact in binary, where a wrong rounding of the step index
  // would show; the last value is 1.0.
  for (int i = 0; i <= 4096; ++i) values.push_back(i / 4096.0);
  for (const double v : values) ASSERT_EQ(Srgb8FromLinear(v), plain(v)) << v;
}

TEST(ExactMaths, AgreesWithTheCLibraryOverTheRangesUsed) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 20000; ++i) {
    // The rotation term lies at most 275 degrees from its centre, so its exponent reaches
    // -(275/25)^2 = -121, inside this range. The tolerance is relative because exp(-121) is so
    // small that an absolute one would accept 0.
    const double e = -130 * unit(random);
    EXPECT_NEAR(ExactExp(e), std::exp(e), 4e-15 * std::exp(e));
    // About a quarter turn either way, which covers the rotation term's sine of at most 60
    // degrees.
    const double s = (unit(random) - 0.5) * 3.14159;
    EXPECT_NEAR(ExactSin(s), std::sin(s), 4e-16);
    const double y = (unit(random) - 0.5) * 200;
    const double x = (unit(random) - 0.5) * 200;
    EXPECT_NEAR(ExactAtan2(y, x), std::atan2(y, x), 1e-15);
    const double c = 1.2 * unit(random) + 1e-6;
    EXPECT_NEAR(ExactCbrt(c), std::cbrt(c), 1e-15);
    const double p = unit(random);
    EXPECT_NEAR(ExactPower2p4(p), std::pow(p, 2.4), 1e-15);
  }
  // Points on the axes and diagonals, which random draws practically never hit, among them (0,
  // -1), where the angle is pi.
  for (const double x : {0.0, 1.0, -1.0}) {
    EXPECT_NEAR(ExactAtan2(x, -1), std::atan2(x, -1), 1e-15);
    EXPECT_NEAR(ExactAtan2(-1, x), std::atan2(-1, x), 1e-15);
  }
  EXPECT_EQ(ExactAtan2(0, 0), 0);
  // The true value, near 1e-347, is below the smallest double, so the result must be exactly 0.
  EXPECT_EQ(ExactExp(-800), 0);
}

}  // namespace
}  // namespace kanvik
