#include "threads/exact_maths.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace kanvik {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The rational and polynomial approximations are those of the Cephes library, each within a few
// units of the last place over the range it is used on.

// coefficient[0] * x^n + ... + coefficient[n], by Horner's rule.
template <std::size_t kCount>
double Polynomial(const double (&coefficient)[kCount], double x) {
  double sum = coefficient[0];
  for (std::size_t k = 1; k < kCount; ++k) sum = sum * x + coefficient[k];
  return sum;
}

// The same with a leading coefficient of 1.
template <std::size_t kCount>
double MonicPolynomial(const double (&coefficient)[kCount], double x) {
  double sum = x + coefficient[0];
  for (std::size_t k = 1; k < kCount; ++k) sum = sum * x + coefficient[k];
  return sum;
}

// atan x for x >= 0.
double PositiveAtan(double x) {
  constexpr double kP[] = {-8.750608600031904122785E-1, -1.615753718733365076637E1, -7.500855792314704667340E1,
                           -1.228866684490136173410E2, -6.485021904942025371773E1};
  constexpr double kQ[] = {2.485846490142306297962E1, 1.650270098316988542046E2, 4.328810604912902668951E2,
                           4.853903996359136964868E2, 1.945506571482613964425E2};
  constexpr double kTan3PiOver8 = 2.41421356237309504880;
  double base = 0;
  if (x > kTan3PiOver8) {
    base = kPi / 2;
    x = -1 / x;
  } else if (x > 0.66) {
    base = kPi / 4;
    x = (x - 1) / (x + 1);
  }
  const double z = x * x;
  return base + x + x * (z * Polynomial(kP, z) / MonicPolynomial(kQ, z));
}

}  // namespace

double ExactExp(double x) {
  if (x < -700) return 0;  // below the smallest normal double's reach, and the caller needs no more
  constexpr double kP[] = {1.26177193074810590878E-4, 3.02994407707441961300E-2, 9.99999999999999999910E-1};
  constexpr double kQ[] = {3.00198505138664455042E-6, 2.52448340349684104192E-3, 2.27265548208155028766E-1,
                           2.00000000000000000009E0};
  // x = k ln 2 + r with |r| <= ln 2 / 2, ln 2 in two parts so that k ln 2 is exact; then e^r from a
  // Pade form, scaled by 2^k exactly.
  constexpr double kLog2e = 1.4426950408889634073599;
  constexpr double kLn2High = 6.93145751953125E-1;
  constexpr double kLn2Low = 1.42860682030941723212E-6;
  const double k = std::floor(kLog2e * x + 0.5);
  const double r = x - k * kLn2High - k * kLn2Low;
  const double r2 = r * r;
  const double p = r * Polynomial(kP, r2);
  const double er = 1 + 2 * (p / (Polynomial(kQ, r2) - p));
  const auto power = static_cast<std::uint64_t>(static_cast<std::int64_t>(k) + 1023) << 52;
  return er * std::bit_cast<double>(power);
}

double ExactSin(double x) {
  constexpr double kSin[] = {1.58962301576546568060E-10, -2.50507477628578072866E-8, 2.75573136213857245213E-6,
                             -1.98412698295895385996E-4, 8.33333333332211858878E-3,  -1.66666666666666307295E-1};
  constexpr double kCos[] = {-1.13585365213876817300E-11, 2.08757008419747316778E-9,  -2.75573141792967388112E-7,
                             2.48015872888517045348E-5,   -1.38888888888730564116E-3, 4.16666666666665929218E-2};
  const double ax = std::fabs(x);
  double value = 0;
  if (ax <= kPi / 4) {
    const double z = ax * ax;
    value = ax + ax * z * Polynomial(kSin, z);
  } else {
    const double y = kPi / 2 - ax;  // sin x = cos(pi / 2 - x)
    const double z = y * y;
    value = 1 - 0.5 * z + z * z * Polynomial(kCos, z);
  }
  return x < 0 ? -value : value;
}

double ExactAtan2(double y, double x) {
  if (x == 0) return y > 0 ? kPi / 2 : (y < 0 ? -kPi / 2 : 0);
  double angle = PositiveAtan(std::fabs(y / x));
  if (x < 0) angle = kPi - angle;
  return y < 0 ? -angle : angle;
}

double ExactCbrt(double x) {
  if (x <= 0) return 0;
  // x = m 2^(3q + r) with m in [0.5, 1) and r in 0..2; a straight-line start for the cube root of m,
  // within 3 %, scaled; then Halley's steps, each tripling the correct digits.
  constexpr double kCubeRootOf2[] = {1.0, 1.25992104989487316477, 1.58740105196819947475};
  int exponent = 0;
  const double mantissa = std::frexp(x, &exponent);
  const int third = exponent >= 0 ? exponent / 3 : -((-exponent + 2) / 3);
  const int rest = exponent - 3 * third;
  double y = std::ldexp((0.63 + 0.37 * mantissa) * kCubeRootOf2[rest], third);
  for (int i = 0; i < 3; ++i) {
    const double y3 = y * y * y;
    y = y * (y3 + 2 * x) / (2 * y3 + x);
  }
  return y;
}

double ExactPower2p4(double x) {
  if (x <= 0) return 0;
  // x^2.4 = x^2 * (x^2)^(1/5); the fifth root by Newton's steps from 1, which fall to it from above.
  const double v = x * x;
  double y = 1;
  for (int i = 0; i < 60; ++i) {
    const double y2 = y * y;
    y -= (y2 * y2 * y - v) / (5 * y2 * y2);
  }
  return v * y;
}

}  // namespace kanvik
