#pragma once

#include "threads/colour_science.h"

namespace kanvik::photo {

/// A CIELAB colour with its chroma worked out once, for the many CIEDE2000 comparisons a reduction makes.
struct LabPoint {
  double L = 0;
  double a = 0;
  double b = 0;
  double chroma = 0;
};

LabPoint MakeLabPoint(const Lab& lab);

/// CIEDE2000 between two colours, the same value as Ciede2000 within 1e-9 of it, worked out without
/// angles: the hue difference and the mean hue come from the colours' (a', b') vectors, so only
/// mean hues within 120 degrees of blue, where the rotation term acts, need an arc tangent and an
/// exponential.
double DeltaE00(const LabPoint& p, const LabPoint& q);

/// A cheap value never above DeltaE00(p, q): the lightness part alone, as the chroma and hue part of
/// the formula is never negative.
double DeltaE00LowerBound(const LabPoint& p, const LabPoint& q);

}  // namespace kanvik::photo
