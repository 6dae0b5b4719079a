#pragma once

namespace kanvik {

// Elementary functions from additions, multiplications, divisions and square roots only, which IEEE
// arithmetic rounds the same way everywhere. The C library's versions may differ in the last bit
// between machines (glibc picks an FMA variant at run time), and a reduction compares distances
// that a last bit can tip; these keep its choices the same on every machine.

/// e^x for |x| up to 700.
double ExactExp(double x);

/// sin x for |x| up to pi / 2.
double ExactSin(double x);

/// atan2(y, x) in radians, in (-pi, pi]; 0 for (0, 0).
double ExactAtan2(double y, double x);

/// The cube root of x >= 0.
double ExactCbrt(double x);

/// x^2.4 for 0 <= x <= 1, the sRGB transfer curve's power.
double ExactPower2p4(double x);

}  // namespace kanvik
