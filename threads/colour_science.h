#pragma once

#include <cstdint>

#include "raster/colour.h"

namespace kanvik {

/// A CIELAB colour (D65 white): lightness L* 0-100, a* green to red, b* blue to yellow.
struct Lab {
  double L = 0;
  double a = 0;
  double b = 0;
};

/// The linear-light value (0-1) of an 8-bit sRGB channel.
double LinearFromSrgb8(std::uint8_t value);
/// The 8-bit sRGB channel nearest to a linear-light value; values outside 0-1 are clamped.
std::uint8_t Srgb8FromLinear(double linear);

/// The CIELAB value of an sRGB colour: sRGB (D65) to linear light, to XYZ, to CIELAB.
Lab LabFromColour(Colour colour);

/// The CIEDE2000 colour difference (kL = kC = kH = 1).
double Ciede2000(const Lab& first, const Lab& second);

/// A cheap value never above Ciede2000(first, second), for searches to pass over far colours.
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
