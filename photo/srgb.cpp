#include "photo/srgb.h"

#include <algorithm>
#include <cstddef>

#include "photo/exact_maths.h"

namespace kanvik::photo {
namespace {

// The sRGB decoding curve for an encoded value 0 to 1.
double Decode(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : ExactPower2p4((encoded + 0.055) / 1.055);
}

struct Levels {
  std::array<double, 256> linear{};
  std::array<double, 255> midpoint{};  // the linear value halfway (in sRGB) between level k and k + 1

  Levels() {
    for (std::size_t k = 0; k < linear.size(); ++k) linear[k] = Decode(static_cast<double>(k) / 255);
    for (std::size_t k = 0; k < midpoint.size(); ++k) midpoint[k] = Decode((static_cast<double>(k) + 0.5) / 255);
  }
};

const Levels& TheLevels() {
  static const Levels levels;
  return levels;
}

// CIELAB's f(t): the cube root, with the straight piece near black.
double LabCurve(double t) {
  constexpr double kEpsilon = 216.0 / 24389.0;
  constexpr double kKappa = 24389.0 / 27.0;
  return t > kEpsilon ? ExactCbrt(t) : (kKappa * t + 16) / 116;
}

}  // namespace

const std::array<double, 256>& LinearLevels() { return TheLevels().linear; }

std::uint8_t Srgb8OfLinear(double linear) {
  const std::array<double, 255>& midpoint = TheLevels().midpoint;
  // Levels whose upper midpoint lies at or below the value are passed; exactly halfway rounds up.
  return static_cast<std::uint8_t>(std::upper_bound(midpoint.begin(), midpoint.end(), linear) - midpoint.begin());
}

LabPoint LabOfColour(Colour colour) {
  const std::array<double, 256>& level = LinearLevels();
  const double r = level[RedOf(colour)];
  const double g = level[GreenOf(colour)];
  const double b = level[BlueOf(colour)];
  // sRGB to XYZ, each divided by the D65 white's own value.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = LabCurve(x);
  const double fy = LabCurve(y);
  const double fz = LabCurve(z);
  return MakeLabPoint(Lab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)});
}

}  // namespace kanvik::photo
