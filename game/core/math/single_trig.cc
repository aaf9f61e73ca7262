#include "game/core/math/single_trig.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "sdk/crt/math_functions.h"

namespace qvr1::gf {
namespace {

// The share of a result within which every double must round to one single.
constexpr double kGuard = 0x1p-40;

// The single that every double within `half_width` of `value` rounds to, in
// `out`; false when two of them round apart.
bool RoundsAlike(double value, double half_width, float& out) {
  const float low = static_cast<float>(value - half_width);
  const float high = static_cast<float>(value + half_width);
  if (std::bit_cast<uint32_t>(low) != std::bit_cast<uint32_t>(high)) return false;
  out = low;
  return true;
}

// Angles up to this size are reduced by multiples of pi/8 split in three
// parts: k * kEighthPi1 and k * kEighthPi2 are exact for |k| < 2^21, and the
// first difference is exact (the angle and k * kEighthPi1 lie within a factor
// of two of each other).
constexpr double kReducedLimit = 0x1p17;
constexpr double kEighthPi1 = 0x1.921fb544p-2;               // 31 significant bits
constexpr double kEighthPi2 = 0x1.0b4611a6p-36;              // 31 more
constexpr double kEighthPi3 = 0x1.3198a2e037073p-71;         // the rest
constexpr double kEighthsPerRadian = 2.5464790894703255;     // 8 / pi
constexpr double kSinEighth = 0.38268343236508977172845998;  // sin(pi/8)
constexpr double kCosEighth = 0.92387953251128675612818319;  // cos(pi/8)
constexpr double kHalfRoot2 = 0.70710678118654752440084436;  // sin(pi/4)

// sin(j pi/8) for j = 0..15; cos(j pi/8) is entry j + 4.
constexpr std::array<double, 20> kEighthSines = {0.0,         kSinEighth,  kHalfRoot2, kCosEighth,  1.0,
                                                 kCosEighth,  kHalfRoot2,  kSinEighth, 0.0,         -kSinEighth,
                                                 -kHalfRoot2, -kCosEighth, -1.0,       -kCosEighth, -kHalfRoot2,
                                                 -kSinEighth, 0.0,         kSinEighth, kHalfRoot2,  kCosEighth};

// The two polynomials on |r| <= pi/16 (Taylor series; the first term left
// out is below 2^-48 of the result), in z = r^2 and w = z^2, their pairs of
// terms formed side by side.
double SinSmall(double r, double z, double w) {
  const double low = -1.0 / 6 + z * (1.0 / 120);
  const double high = (-1.0 / 5040 + z * (1.0 / 362880)) + w * (-1.0 / 39916800);
  return r + r * (z * (low + w * high));
}
double CosSmall(double z, double w) {
  const double low = 1.0 + z * -0.5;
  const double mid = 1.0 / 24 + z * (-1.0 / 720);
  const double high = 1.0 / 40320 + z * (-1.0 / 3628800);
  return low + w * (mid + w * high);
}

// atan(j / 16) for j = 0..16.
const std::array<double, 17>& SixteenthAtans() {
  static const std::array<double, 17> table = [] {
    std::array<double, 17> t{};
    for (int j = 0; j <= 16; ++j) t[j] = std::atan(j / 16.0);
    return t;
  }();
  return table;
}

// atan(u) for |u| <= 1/32 (the first term left out is below 2^-50 of the result).
double AtanSmall(double u) {
  const double z = u * u;
  const double w = z * z;
  return u + u * (z * ((-1.0 / 3 + z * (1.0 / 5)) + w * (-1.0 / 7 + z * (1.0 / 9))));
}

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

}  // namespace

SinCos SinCosOf(float angle) {
  const double x = angle;
  if (x != 0.0 && std::fabs(x) <= kReducedLimit) {
    // The nearest whole number of eighths (the sum rounds away the fraction).
    const double k = (x * kEighthsPerRadian + 0x1.8p52) - 0x1.8p52;
    const double r = ((x - k * kEighthPi1) - k * kEighthPi2) - k * kEighthPi3;
    const double z = r * r;
    const double w = z * z;
    const double sr = SinSmall(r, z, w);
    const double cr = CosSmall(z, w);
    const auto j = static_cast<uint32_t>(static_cast<int64_t>(k)) & 15u;
    const double sa = kEighthSines[j];
    const double ca = kEighthSines[j + 4];
    // A reduced angle's absolute error (below 2^-90) counts beside the share.
    const double s = sa * cr + ca * sr;
    const double c = ca * cr - sa * sr;
    SinCos out;
    if (RoundsAlike(s, std::fabs(s) * kGuard + 0x1p-80, out.s) &&
        RoundsAlike(c, std::fabs(c) * kGuard + 0x1p-80, out.c)) {
      return out;
    }
  }
  return {static_cast<float>(sdk::crt::sin(x)), static_cast<float>(sdk::crt::cos(x))};
}

float Atan2Of(float y, float x) {
  const double dy = y;
  const double dx = x;
  const double ay = std::fabs(dy);
  const double ax = std::fabs(dx);
  // Zeros, infinities and NaN go to the runtime (signed zeros and quadrants).
  if (ay != 0.0 && ax != 0.0 && std::isfinite(ay) && std::isfinite(ax)) {
    const bool steep = ay > ax;
    const double num = steep ? ax : ay;
    const double den = steep ? ay : ax;
    // atan(num / den) = atan(c) + atan((num - c den) / (den + c num)) with c
    // the nearest sixteenth; c den is exact and so is the difference.
    const int j = static_cast<int>(num / den * 16.0 + 0.5);
    const double c = j / 16.0;
    const double u = (num - c * den) / (den + c * num);
    double angle = SixteenthAtans()[j] + AtanSmall(u);
    if (steep) angle = kHalfPi - angle;
    if (dx < 0.0) angle = kPi - angle;
    if (dy < 0.0) angle = -angle;
    float out;
    if (RoundsAlike(angle, std::fabs(angle) * kGuard, out)) return out;
  }
  return static_cast<float>(sdk::crt::atan2(dy, dx));
}

}  // namespace qvr1::gf
