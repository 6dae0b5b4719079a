#include "photo/delta_e.h"

#include <cmath>

#include "photo/exact_maths.h"

namespace kanvik::photo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwentyFiveToThe7th = 6103515625.0;

double ToThe7th(double x) {
  const double x2 = x * x;
  const double x3 = x2 * x;
  return x3 * x3 * x;
}

// sqrt(x^7 / (x^7 + 25^7)), the chroma weight of both the a' stretch and the rotation term.
double ChromaWeight(double chroma) {
  const double c7 = ToThe7th(chroma);
  return std::sqrt(c7 / (c7 + kTwentyFiveToThe7th));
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

}  // namespace

LabPoint MakeLabPoint(const Lab& lab) { return {lab.L, lab.a, lab.b, std::sqrt(lab.a * lab.a + lab.b * lab.b)}; }

// S_L, the weight of the lightness difference at the pair's mean lightness.
double LightnessWeight(double meanL) {
  const double fromMid = (meanL - 50) * (meanL - 50);
  return 1 + 0.015 * fromMid / std::sqrt(20 + fromMid);
}

double DeltaE00LowerBound(const LabPoint& p, const LabPoint& q) {
  return std::fabs(q.L - p.L) / LightnessWeight((p.L + q.L) / 2);
}

double DeltaE00(const LabPoint& p, const LabPoint& q) {
  const double stretch = 1.5 - 0.5 * ChromaWeight((p.chroma + q.chroma) / 2);
  const double a1 = p.a * stretch;
  const double a2 = q.a * stretch;
  const double c1 = std::sqrt(a1 * a1 + p.b * p.b);
  const double c2 = std::sqrt(a2 * a2 + q.b * q.b);
  const double meanC = (c1 + c2) / 2;
  const double sL = LightnessWeight((p.L + q.L) / 2);
  const double sC = 1 + 0.045 * meanC;
  const double dL = (q.L - p.L) / sL;
  const double dC = (c2 - c1) / sC;
  const double c1c2 = c1 * c2;
  if (c1c2 == 0) return std::sqrt(dL * dL + dC * dC);  // a grey: no hue, no hue difference

  // dH' = 2 sqrt(c1 c2) sin(dh' / 2), through its square 2 (c1 c2 - dot) in a form without cancellation.
  const double dot = a1 * a2 + p.b * q.b;
  const double cross = a1 * q.b - p.b * a2;
  const double hSquared = dot > 0 ? 2 * cross * cross / (c1c2 + dot) : 2 * (c1c2 - dot);
  double dH = std::sqrt(hSquared);
  if (cross < 0) dH = -dH;

  // The mean hue is the direction halfway along the shorter arc: the sum of the two unit hue vectors.
  const double x = a1 / c1 + a2 / c2;
  const double y = p.b / c1 + q.b / c2;
  const double length = std::sqrt(x * x + y * y);
  Direction mean;
  if (length > 1e-12) {
    mean = {x / length, y / length};
  } else {
    // Opposite hues: the mean is taken from the hue angles as the formula's case rules give it.
    double h1 = ExactAtan2(p.b, a1) * (180 / kPi);
    double h2 = ExactAtan2(q.b, a2) * (180 / kPi);
    if (h1 < 0) h1 += 360;
    if (h2 < 0) h2 += 360;
    // The formula's mean is (h1 + h2) / 2 when they lie at most 180 degrees apart, and halfway the
    // other way round otherwise: 90 degrees on from h1 one way or the other.
    const double turn = (h2 > h1) == (std::fabs(h2 - h1) <= 180) ? 1 : -1;
    mean = {-turn * p.b / c1, turn * a1 / c1};
    // And the hue difference h2 - h1 keeps its sign at exactly 180 degrees apart.
    double difference = h2 - h1;
    if (difference > 180) difference -= 360;
    if (difference < -180) difference += 360;
    dH = std::copysign(dH, difference);
  }
  const double sH = 1 + 0.015 * meanC * HueWeight(mean);
  const double dh = dH / sH;
  const double rT = Rotation(mean) * 2 * ChromaWeight(meanC);
  return std::sqrt(dL * dL + dC * dC + dh * dh + rT * dC * dh);
}

}  // namespace kanvik::photo
