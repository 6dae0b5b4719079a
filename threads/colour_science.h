#pragma once

#include <array>
#include <cstdint>

#include "raster/colour.h"

namespace kanvik {

// The program's one colour science: sRGB to CIELAB and CIEDE2000, built from additions,
// multiplications, divisions, square roots and the exact elementary functions of exact_maths.h, so
// that every machine gives the same values to the last bit. A reduction or a match compares
// distances that a last bit can tip; these keep its choices the same everywhere.

/// A CIELAB colour (D65 white): lightness L* 0-100, a* green to red, b* blue to yellow, with its
/// chroma worked out once for the many CIEDE2000 comparisons made with it.
struct Lab {
  Lab() = default;
  Lab(double lightness, double greenRed, double blueYellow);

  double L = 0;
  double a = 0;
  double b = 0;
  double chroma = 0;  ///< sqrt(a^2 + b^2), set by the constructor
};

/// The linear-light value (0-1) of each 8-bit sRGB channel value.
const std::array<double, 256>& LinearLevels();
/// The linear-light value (0-1) of an 8-bit sRGB channel.
double LinearFromSrgb8(std::uint8_t value);
/// The 8-bit sRGB channel nearest to a linear-light value (nearest in sRGB, exactly halfway rounds
/// up); values outside 0-1 are clamped.
std::uint8_t Srgb8FromLinear(double linear);

/// The CIELAB value of an sRGB colour: sRGB (D65) to linear light, to XYZ, to CIELAB. Greys come
/// out with a* = b* = 0 exactly.
Lab LabFromColour(Colour colour);

/// The CIEDE2000 colour difference (kL = kC = kH = 1), symmetric in its arguments. It is worked
/// out without hue angles: the hue difference and the mean hue come from the colours' (a', b')
/// vectors, so only mean hues within 120 degrees of blue, where the rotation term acts, need an
/// arc tangent and an exponential.
double Ciede2000(const Lab& first, const Lab& second);

/// A cheap value never above Ciede2000(first, second): the lightness part alone, as the chroma and
/// hue part of the formula is never negative.
double Ciede2000LightnessBound(const Lab& first, const Lab& second);

/// A tighter value never above Ciede2000(first, second), for searches to pass over far colours:
/// everything of the formula but the mean hue, which is bounded.
double Ciede2000LowerBound(const Lab& first, const Lab& second);

/// The largest |R_T| (CIEDE2000's hue rotation term, at most 2 sin 60 degrees) a pair can have,
/// given only the signs of b*: when both are >= 0 the mean hue lies in 0-180 degrees, far from the
/// blue region around 275 where the rotation acts, and the term all but vanishes.
double Ciede2000MaxRotation(const Lab& first, const Lab& second);

/// S_L, the weight CIEDE2000 divides the lightness difference by, at the mean lightness of a
/// pair. Since the formula's chroma-hue part is never negative, Ciede2000(x, y) is at least
/// |y.L - x.L| / Ciede2000LightnessWeight((x.L + y.L) / 2).
double Ciede2000LightnessWeight(double meanLightness);

}  // namespace kanvik
