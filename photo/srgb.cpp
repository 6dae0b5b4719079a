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
  if (RedOf(colour) == GreenOf(colour) && GreenOf(colour) == BlueOf(colour)) {
    // A grey: X, Y and Z over the white's are all the level itself, and a* = b* = 0 exactly.
    return MakeLabPoint(Lab{116 * LabCurve(level[RedOf(colour)]) - 16, 0, 0});
  }
  const double r = level[RedOf(colour)];
  const double g = level[GreenOf(colour)];
  const double b = level[BlueOf(colour)];
  // sRGB to XYZ over the sRGB white's own XYZ (each row's sum), so that greys have a* = b* = 0.
  constexpr double kX[] = {0.4124564, 0.3575761, 0.1804375};
  constexpr double kY[] = {0.2126729, 0.7151522, 0.0721750};
  constexpr double kZ[] = {0.0193339, 0.1191920, 0.9503041};
  const double x = (kX[0] * r + kX[1] * g + kX[2] * b) / (kX[0] + kX[1] + kX[2]);
  const double y = (kY[0] * r + kY[1] * g + kY[2] * b) / (kY[0] + kY[1] + kY[2]);
  const double z = (kZ[0] * r + kZ[1] * g + kZ[2] * b) / (kZ[0] + kZ[1] + kZ[2]);
  const double fx = LabCurve(x);
  const double fy = LabCurve(y);
  const double fz = LabCurve(z);
  return MakeLabPoint(Lab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)});
}

}  // namespace kanvik::photo
