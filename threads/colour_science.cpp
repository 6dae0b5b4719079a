#include "threads/colour_science.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "threads/exact_maths.h"

namespace kanvik {
namespace {

constexpr double kPi = std::numbers::pi;

// The sRGB decoding curve for an encoded value 0 to 1.
double Decode(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : ExactPower2p4((encoded + 0.055) / 1.055);
}

struct Levels {
  // Steps of linear light for the search of the nearest level: each step's first candidate level.
  static constexpr std::size_t kSteps = 4096;

  std::array<double, 256> linear{};
  std::array<double, 255> midpoint{};  // the linear value halfway (in sRGB) between level k and k + 1
  std::array<std::uint8_t, kSteps> firstLevel{};  // the levels whose upper midpoint is at or below the step's start

  Levels() {
    for (std::size_t k = 0; k < linear.size(); ++k) linear[k] = Decode(static_cast<double>(k) / 255);
    for (std::size_t k = 0; k < midpoint.size(); ++k) midpoint[k] = Decode((static_cast<double>(k) + 0.5) / 255);
    for (std::size_t i = 0; i < kSteps; ++i)
      firstLevel[i] = static_cast<std::uint8_t>(
          std::upper_bound(midpoint.begin(), midpoint.end(), static_cast<double>(i) / kSteps) - midpoint.begin());
  }

  // Levels whose upper midpoint lies at or below the value are passed; exactly halfway rounds up.
  std::uint8_t Nearest(double value) const {
    if (!(value >= 0 && value < 1))  // below 0, from 1 up, or not a number: the plain search
      return static_cast<std::uint8_t>(std::upper_bound(midpoint.begin(), midpoint.end(), value) - midpoint.begin());
    // The step's start is at or below the value, so every level before the step's first is passed too.
    std::size_t level = firstLevel[static_cast<std::size_t>(value * kSteps)];
    while (level < midpoint.size() && midpoint[level] <= value) ++level;
    return static_cast<std::uint8_t>(level);
  }
};

const Levels& TheLevels() {
  static const Levels levels;
  return levels;
}

// CIELAB's f(t): the cube root, with the straight piece near black.
double LabCurve(double t) {
  constexpr double kEpsilon = 216.0 / 24389.0;  // (6/29)^3
  constexpr double kKappa = 24389.0 / 27.0;     // (29/3)^3
  return t > kEpsilon ? ExactCbrt(t) : (kKappa * t + 16) / 116;
}

double Square(double x) { return x * x; }

double ToThe7th(double x) {
  const double x2 = x * x;
  const double x3 = x2 * x;
  return x3 * x3 * x;
}

// sqrt(C^7 / (C^7 + 25^7)), the chroma weight of both the a' stretch (G = (1 - root) / 2) and the
// rotation term (R_C = 2 root).
double ChromaWeight(double chroma) {
  constexpr double kTwentyFiveToThe7th = 6103515625.0;
  const double c7 = ToThe7th(chroma);
  return std::sqrt(c7 / (c7 + kTwentyFiveToThe7th));
}

// 1 + G, the stretch of a* that gives near-neutral colours hue differences of the right size.
double Stretch(const Lab& first, const Lab& second) {
  return 1.5 - 0.5 * ChromaWeight((first.chroma + second.chroma) / 2);
}

struct Direction {
  double cos = 1;
  double sin = 0;
};

// The hue weighting T at the mean hue h, from cos h and sin h through the multiple-angle formulas.
double HueWeight(Direction h) {
  const double cos2 = h.cos * h.cos - h.sin * h.sin;
  const double sin2 = 2 * h.cos * h.sin;
  const double cos3 = h.cos * cos2 - h.sin * sin2;
  const double sin3 = h.sin * cos2 + h.cos * sin2;
  const double cos4 = cos2 * cos2 - sin2 * sin2;
  const double sin4 = 2 * sin2 * cos2;
  constexpr double kCos30 = 0.86602540378443864676;
  constexpr double kSin30 = 0.5;
  constexpr double kCos6 = 0.99452189536827333692;
  constexpr double kSin6 = 0.10452846326765347140;
  constexpr double kCos63 = 0.45399049973954679156;
  constexpr double kSin63 = 0.89100652418836786236;
  return 1 - 0.17 * (h.cos * kCos30 + h.sin * kSin30) + 0.24 * cos2 + 0.32 * (cos3 * kCos6 - sin3 * kSin6) -
         0.20 * (cos4 * kCos63 + sin4 * kSin63);
}

// -sin(2 dTheta) R_C without the chroma factor: dTheta = 30 exp(-((h - 275) / 25)^2) degrees, h taken
// in [0, 360). More than 120 degrees from 275 the exponential is under 1e-10, and the term is taken
// as 0: it would change the difference by less than 1e-10 of itself.
double Rotation(Direction h) {
  constexpr double kCos275 = 0.08715574274765817356;
  constexpr double kSin275 = -0.99619469809174553230;
  // The angle from 275 degrees to h, in (-180, 180].
  const double along = h.cos * kCos275 + h.sin * kSin275;
  if (along < -0.5) return 0;
  const double across = h.sin * kCos275 - h.cos * kSin275;
  double offset = ExactAtan2(across, along) * (180 / kPi);
  if (offset > 85) offset -= 360;  // h below 95 degrees lies 275 to 360 degrees away, not a short way up
  const double scaled = offset / 25;
  const double theta = 30 * ExactExp(-scaled * scaled);
  return -ExactSin(2 * theta * (kPi / 180));
}

// The mean hue of two opposite hues (their unit vectors cancel), taken from the hue angles as the
// formula's case rules give it, and the sign the hue difference takes there.
Direction OppositeMeanHue(double a1, double b1, double c1, double a2, double b2, double& dH) {
  double h1 = ExactAtan2(b1, a1) * (180 / kPi);
  double h2 = ExactAtan2(b2, a2) * (180 / kPi);
  if (h1 < 0) h1 += 360;
  if (h2 < 0) h2 += 360;
  // The formula's mean is (h1 + h2) / 2 when they lie at most 180 degrees apart, and halfway the
  // other way round otherwise: 90 degrees on from h1 one way or the other.
  const double turn = (h2 > h1) == (std::fabs(h2 - h1) <= 180) ? 1 : -1;
  // The hue difference h2 - h1 keeps its sign at exactly 180 degrees apart.
  double difference = h2 - h1;
  if (difference > 180) difference -= 360;
  if (difference < -180) difference += 360;
  dH = std::copysign(dH, difference);
  return {-turn * b1 / c1, turn * a1 / c1};
}

}  // namespace

Lab::Lab(double lightness, double greenRed, double blueYellow)
    : L(lightness), a(greenRed), b(blueYellow), chroma(std::sqrt(greenRed * greenRed + blueYellow * blueYellow)) {}

const std::array<double, 256>& LinearLevels() { return TheLevels().linear; }

double LinearFromSrgb8(std::uint8_t value) { return TheLevels().linear[value]; }

std::uint8_t Srgb8FromLinear(double linear) { return TheLevels().Nearest(linear); }

Lab LabFromColour(Colour colour) {
  const std::array<double, 256>& level = LinearLevels();
  if (RedOf(colour) == GreenOf(colour) && GreenOf(colour) == BlueOf(colour)) {
    // A grey: X, Y and Z over the white's are all the level itself, and a* = b* = 0 exactly.
    return {116 * LabCurve(level[RedOf(colour)]) - 16, 0, 0};
  }
  const double r = level[RedOf(colour)];
  const double g = level[GreenOf(colour)];
  const double b = level[BlueOf(colour)];
  // sRGB (IEC 61966-2-1) primaries to XYZ under D65, over the sRGB white's own XYZ (each row's sum)
  // so that greys have a* = b* = 0.
  constexpr double kX[] = {0.4124564, 0.3575761, 0.1804375};
  constexpr double kY[] = {0.2126729, 0.7151522, 0.0721750};
  constexpr double kZ[] = {0.0193339, 0.1191920, 0.9503041};
  const double x = (kX[0] * r + kX[1] * g + kX[2] * b) / (kX[0] + kX[1] + kX[2]);
  const double y = (kY[0] * r + kY[1] * g + kY[2] * b) / (kY[0] + kY[1] + kY[2]);
  const double z = (kZ[0] * r + kZ[1] * g + kZ[2] * b) / (kZ[0] + kZ[1] + kZ[2]);
  const double fx = LabCurve(x);
  const double fy = LabCurve(y);
  const double fz = LabCurve(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Ciede2000LightnessWeight(double meanLightness) {
  const double fromMid = Square(meanLightness - 50);
  return 1 + 0.015 * fromMid / std::sqrt(20 + fromMid);
}

double Ciede2000LightnessBound(const Lab& first, const Lab& second) {
  return std::fabs(second.L - first.L) / Ciede2000LightnessWeight((first.L + second.L) / 2);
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
  const double stretch = Stretch(first, second);
  const double a1 = first.a * stretch;
  const double a2 = second.a * stretch;
  const double c1 = std::sqrt(a1 * a1 + first.b * first.b);
  const double c2 = std::sqrt(a2 * a2 + second.b * second.b);
  const double dc = std::fabs(c2 - c1);
  const double dh = std::sqrt(std::max(0.0, Square(a2 - a1) + Square(second.b - first.b) - dc * dc));
  const double meanC = (c1 + c2) / 2;
  const double l = (second.L - first.L) / Ciede2000LightnessWeight((first.L + second.L) / 2);
  const double x = dc / (1 + 0.045 * meanC);
  const double r = ChromaWeight(meanC) * Ciede2000MaxRotation(first, second);
  const double y = std::clamp(r * x / 2, dh / (1 + 0.015 * meanC * kHighestT), dh / (1 + 0.015 * meanC * kLowestT));
  return std::sqrt(l * l + std::max(0.0, x * x + y * y - r * x * y));
}

double Ciede2000(const Lab& first, const Lab& second) {
  const double stretch = Stretch(first, second);
  const double a1 = first.a * stretch;
  const double a2 = second.a * stretch;
  const double c1 = std::sqrt(a1 * a1 + first.b * first.b);
  const double c2 = std::sqrt(a2 * a2 + second.b * second.b);
  const double meanC = (c1 + c2) / 2;
  const double sL = Ciede2000LightnessWeight((first.L + second.L) / 2);
  const double sC = 1 + 0.045 * meanC;
  const double dL = (second.L - first.L) / sL;
  const double dC = (c2 - c1) / sC;
  const double c1c2 = c1 * c2;
  if (c1c2 == 0) return std::sqrt(dL * dL + dC * dC);  // a grey: no hue, no hue difference

  // dH' = 2 sqrt(c1 c2) sin(dh' / 2), through its square 2 (c1 c2 - dot) in a form without cancellation.
  const double dot = a1 * a2 + first.b * second.b;
  const double cross = a1 * second.b - first.b * a2;
  const double hSquared = dot > 0 ? 2 * cross * cross / (c1c2 + dot) : 2 * (c1c2 - dot);
  double dH = std::sqrt(hSquared);
  if (cross < 0) dH = -dH;

  // The mean hue is the direction halfway along the shorter arc: the sum of the two unit hue vectors.
  const double x = a1 / c1 + a2 / c2;
  const double y = first.b / c1 + second.b / c2;
  const double length = std::sqrt(x * x + y * y);
  const Direction mean =
      length > 1e-12 ? Direction{x / length, y / length} : OppositeMeanHue(a1, first.b, c1, a2, second.b, dH);
  const double sH = 1 + 0.015 * meanC * HueWeight(mean);
  const double dh = dH / sH;
  const double rT = Rotation(mean) * 2 * ChromaWeight(meanC);
  // Never negative in exact arithmetic (|R_T| <= 2); rounding must not make it so either.
  return std::sqrt(std::max(0.0, dL * dL + dC * dC + dh * dh + rT * dC * dh));
}

}  // namespace kanvik
