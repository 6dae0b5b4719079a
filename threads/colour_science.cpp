#include "threads/colour_science.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kanvik {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// sRGB (IEC 61966-2-1) primaries to XYZ under D65.
constexpr double kXr = 0.4124564, kXg = 0.3575761, kXb = 0.1804375;
constexpr double kYr = 0.2126729, kYg = 0.7151522, kYb = 0.0721750;
constexpr double kZr = 0.0193339, kZg = 0.1191920, kZb = 0.9503041;
// The white point is the sRGB white itself, so every grey comes out with a* = b* = 0.
constexpr double kWhiteX = kXr + kXg + kXb;
constexpr double kWhiteY = kYr + kYg + kYb;
constexpr double kWhiteZ = kZr + kZg + kZb;

constexpr double kEpsilon = 216.0 / 24389.0;  // (6/29)^3
constexpr double kKappa = 24389.0 / 27.0;     // (29/3)^3

double LabCurve(double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0; }

double SrgbDecode(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// The 256 channel values decoded once: a Lab conversion then costs three look-ups and three cube
// roots.
const std::array<double, 256>& LinearTable() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = SrgbDecode(static_cast<double>(i) / 255.0);
    return values;
  }();
  return table;
}

// The hue angle in degrees, 0-360; 0 for a neutral colour.
double HueDegrees(double a, double b) {
  if (a == 0 && b == 0) return 0;
  const double h = std::atan2(b, a) / kDegree;
  return h < 0 ? h + 360.0 : h;
}

double Square(double x) { return x * x; }
double Seventh(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}
// sqrt rather than std::hypot: the values are far from overflow, and hypot is several times slower.
double Chroma(double a, double b) { return std::sqrt(a * a + b * b); }

// sqrt(C^7 / (C^7 + 25^7)), the root both CIEDE2000's G = (1 - root) / 2 and R_C = 2 root use.
constexpr double k25To7 = 6103515625.0;  // 25^7
double ChromaShareRoot(double chroma) {
  const double c7 = Seventh(chroma);
  return std::sqrt(c7 / (c7 + k25To7));
}
double RotationWeight(double meanChroma) { return 2.0 * ChromaShareRoot(meanChroma); }

// a* stretched so that near-neutral colours get hue differences of the right size, and the
// chromas measured with it.
struct Stretched {
  double a1, a2, c1, c2;
};
Stretched Stretch(const Lab& first, const Lab& second) {
  const double meanChroma = (Chroma(first.a, first.b) + Chroma(second.a, second.b)) / 2.0;
  const double stretch = 1.0 + 0.5 * (1.0 - ChromaShareRoot(meanChroma));
  const double a1 = stretch * first.a;
  const double a2 = stretch * second.a;
  return {a1, a2, Chroma(a1, first.b), Chroma(a2, second.b)};
}

// CIEDE2000's T: 1 - 0.17 cos(h - 30) + 0.24 cos 2h + 0.32 cos(3h + 6) - 0.20 cos(4h - 63), with
// the multiple angles built from one cosine and sine, which is much cheaper than four cosines.
double HueWeighting(double hueDegrees) {
  const double c = std::cos(hueDegrees * kDegree);
  const double s = std::sin(hueDegrees * kDegree);
  const double c2 = 2.0 * c * c - 1.0;
  const double s2 = 2.0 * s * c;
  const double c3 = c * (4.0 * c * c - 3.0);
  const double s3 = s * (3.0 - 4.0 * s * s);
  const double c4 = 2.0 * c2 * c2 - 1.0;
  const double s4 = 2.0 * s2 * c2;
  const double cos30 = std::numbers::sqrt3 / 2.0;
  const double cos6 = std::cos(6.0 * kDegree), sin6 = std::sin(6.0 * kDegree);
  const double cos63 = std::cos(63.0 * kDegree), sin63 = std::sin(63.0 * kDegree);
  return 1.0 - 0.17 * (c * cos30 + s * 0.5) + 0.24 * c2 + 0.32 * (c3 * cos6 - s3 * sin6) -
         0.20 * (c4 * cos63 + s4 * sin63);
}

}  // namespace

double LinearFromSrgb8(std::uint8_t value) { return LinearTable()[value]; }

std::uint8_t Srgb8FromLinear(double linear) {
  const double l = std::clamp(linear, 0.0, 1.0);
  const double encoded = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255.0));
}

Lab LabFromColour(Colour colour) {
  const double r = LinearFromSrgb8(RedOf(colour));
  const double g = LinearFromSrgb8(GreenOf(colour));
  const double b = LinearFromSrgb8(BlueOf(colour));
  const double fx = LabCurve((kXr * r + kXg * g + kXb * b) / kWhiteX);
  const double fy = LabCurve((kYr * r + kYg * g + kYb * b) / kWhiteY);
  const double fz = LabCurve((kZr * r + kZg * g + kZb * b) / kWhiteZ);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Ciede2000LightnessWeight(double meanLightness) {
  const double d = Square(meanLightness - 50.0);
  return 1.0 + 0.015 * d / std::sqrt(20.0 + d);
}

double Ciede2000MaxRotation(const Lab& first, const Lab& second) {
  // At a mean hue of 180 degrees the rotation is 30 exp(-(95/25)^2) = 1.6e-5 degrees, so |R_T| is
  // at most 2 sin(3.2e-5 degrees) = 1.1e-6; 1e-5 leaves room.
  if (first.b >= 0 && second.b >= 0) return 1e-5;
  return std::numbers::sqrt3;
}

double Ciede2000LowerBound(const Lab& first, const Lab& second) {
  // Everything of the formula but its hue angles: the stretch of a*, both chromas, S_L, S_C, R_C
  // and the size of the hue difference (the a'b' distance squared less the chroma difference
  // squared). What needs the mean hue is bounded: S_H by T's range over all hues, 0.362-1.573,
  // and |R_T| by R_C / 2 times the largest |R_T| for the pair's b* signs. The chroma-hue part
  // x^2 + y^2 + R_T x y is then smallest where y is nearest to |R_T| x / 2 within y's range.
  constexpr double kLowestT = 0.36;
  constexpr double kHighestT = 1.58;
  const Stretched s = Stretch(first, second);
  const double dc = std::abs(s.c2 - s.c1);
  const double dh = std::sqrt(std::max(0.0, Square(s.a2 - s.a1) + Square(second.b - first.b) - dc * dc));
  const double meanC = (s.c1 + s.c2) / 2.0;
  const double l = (second.L - first.L) / Ciede2000LightnessWeight((first.L + second.L) / 2.0);
  const double x = dc / (1.0 + 0.045 * meanC);
  const double r = RotationWeight(meanC) / 2.0 * Ciede2000MaxRotation(first, second);
  const double y =
      std::clamp(r * x / 2.0, dh / (1.0 + 0.015 * meanC * kHighestT), dh / (1.0 + 0.015 * meanC * kLowestT));
  return std::sqrt(l * l + std::max(0.0, x * x + y * y - r * x * y));
}

double Ciede2000(const Lab& first, const Lab& second) {
  const auto [a1, a2, c1, c2] = Stretch(first, second);
  const double h1 = HueDegrees(a1, first.b);
  const double h2 = HueDegrees(a2, second.b);
  const bool neutral = c1 * c2 == 0;

  double hueStep = 0;
  if (!neutral) {
    hueStep = h2 - h1;
    if (hueStep > 180.0) hueStep -= 360.0;
    if (hueStep < -180.0) hueStep += 360.0;
  }
  const double deltaL = second.L - first.L;
  const double deltaC = c2 - c1;
  const double deltaH = 2.0 * std::sqrt(c1 * c2) * std::sin(hueStep / 2.0 * kDegree);

  double meanHue = h1 + h2;
  if (!neutral) {
    if (std::abs(h1 - h2) <= 180.0)
      meanHue /= 2.0;
    else if (meanHue < 360.0)
      meanHue = (meanHue + 360.0) / 2.0;
    else
      meanHue = (meanHue - 360.0) / 2.0;
  }
  const double meanL = (first.L + second.L) / 2.0;
  const double meanC = (c1 + c2) / 2.0;
  const double rotation = 30.0 * std::exp(-Square((meanHue - 275.0) / 25.0));
  const double rc = RotationWeight(meanC);
  const double sl = Ciede2000LightnessWeight(meanL);
  const double sc = 1.0 + 0.045 * meanC;
  const double sh = 1.0 + 0.015 * meanC * HueWeighting(meanHue);
  const double rt = -std::sin(2.0 * rotation * kDegree) * rc;

  const double l = deltaL / sl;
  const double c = deltaC / sc;
  const double h = deltaH / sh;
  // Never negative in exact arithmetic (|rt| <= 2); rounding must not make it so either.
  return std::sqrt(std::max(0.0, l * l + c * c + h * h + rt * c * h));
}

}  // namespace kanvik
