#include "game/core/math/single_trig.h"

#include <emmintrin.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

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

namespace {

// Whether both lanes hold values the lane form takes (no zero, infinity or NaN).
bool BothUsable(__m128d dy, __m128d dx) {
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d ay = _mm_andnot_pd(sign, dy);
  const __m128d ax = _mm_andnot_pd(sign, dx);
  const __m128d zero = _mm_setzero_pd();
  const __m128d infinity = _mm_set1_pd(std::numeric_limits<double>::infinity());
  const __m128d usable = _mm_and_pd(_mm_and_pd(_mm_cmpneq_pd(ay, zero), _mm_cmpneq_pd(ax, zero)),
                                    _mm_and_pd(_mm_cmplt_pd(ay, infinity), _mm_cmplt_pd(ax, infinity)));
  return _mm_movemask_pd(usable) == 3;
}

// Two lanes' results rounded to single (lanes 0 and 1 of `value`), and which
// of them are kept (bit i for lane i).
struct Atan2Lanes {
  __m128 value;
  int kept;
};

// Atan2Of's steps, lane by lane, for two usable lanes.
[[gnu::always_inline]] inline Atan2Lanes Atan2OfLanes(__m128d dy, __m128d dx) {
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d ay = _mm_andnot_pd(sign, dy);
  const __m128d ax = _mm_andnot_pd(sign, dx);
  const __m128d zero = _mm_setzero_pd();
  const __m128d steep = _mm_cmpgt_pd(ay, ax);
  const __m128d num = _mm_min_pd(ay, ax);
  const __m128d den = _mm_max_pd(ay, ax);
  const __m128d t = _mm_div_pd(num, den);
  const __m128i j = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(t, _mm_set1_pd(16.0)), _mm_set1_pd(0.5)));
  const __m128d c = _mm_div_pd(_mm_cvtepi32_pd(j), _mm_set1_pd(16.0));
  const __m128d u = _mm_div_pd(_mm_sub_pd(num, _mm_mul_pd(c, den)), _mm_add_pd(den, _mm_mul_pd(c, num)));
  const __m128d z = _mm_mul_pd(u, u);
  const __m128d w = _mm_mul_pd(z, z);
  const auto term = [&](double a, double b) { return _mm_add_pd(_mm_set1_pd(a), _mm_mul_pd(z, _mm_set1_pd(b))); };
  const __m128d series = _mm_add_pd(term(-1.0 / 3, 1.0 / 5), _mm_mul_pd(w, term(-1.0 / 7, 1.0 / 9)));
  const __m128d small = _mm_add_pd(u, _mm_mul_pd(u, _mm_mul_pd(z, series)));
  const std::array<double, 17>& atans = SixteenthAtans();
  const __m128d near =
      _mm_add_pd(_mm_set_pd(atans[_mm_cvtsi128_si32(_mm_srli_si128(j, 4))], atans[_mm_cvtsi128_si32(j)]), small);
  // pi/2 - a on the steep side, pi - a for x below 0, the sign of y (a - b is a + -b, 0 + a is a).
  __m128d angle = _mm_add_pd(_mm_and_pd(steep, _mm_set1_pd(kHalfPi)), _mm_xor_pd(near, _mm_and_pd(steep, sign)));
  const __m128d left = _mm_cmplt_pd(dx, zero);
  angle = _mm_add_pd(_mm_and_pd(left, _mm_set1_pd(kPi)), _mm_xor_pd(angle, _mm_and_pd(left, sign)));
  angle = _mm_or_pd(angle, _mm_and_pd(dy, sign));
  const __m128d half = _mm_mul_pd(angle, _mm_set1_pd(kGuard));
  const __m128 low = _mm_cvtpd_ps(_mm_sub_pd(angle, _mm_andnot_pd(sign, half)));
  const __m128 high = _mm_cvtpd_ps(_mm_add_pd(angle, _mm_andnot_pd(sign, half)));
  const int alike = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(low), _mm_castps_si128(high))));
  return {low, alike & 3};
}

// Lane `lane` of the results, or the runtime's atan2 of (y, x) where it is not kept.
float KeptOr(const Atan2Lanes& lanes, int lane, float y, float x) {
  if ((lanes.kept & (1 << lane)) == 0) return static_cast<float>(sdk::crt::atan2(y, x));
  return _mm_cvtss_f32(lane == 0 ? lanes.value : _mm_shuffle_ps(lanes.value, lanes.value, 1));
}

}  // namespace

void Atan2Of3(const float (&y)[3], const float (&x)[3], float (&out)[3]) {
  const __m128d dy01 = _mm_set_pd(y[1], y[0]);
  const __m128d dx01 = _mm_set_pd(x[1], x[0]);
  const __m128d dy2 = _mm_set1_pd(y[2]);
  const __m128d dx2 = _mm_set1_pd(x[2]);
  if (!BothUsable(dy01, dx01) || !BothUsable(dy2, dx2)) {
    for (int i = 0; i < 3; ++i) out[i] = Atan2Of(y[i], x[i]);
    return;
  }
  // The first two in one pair of lanes, the third in both lanes of another.
  const Atan2Lanes first = Atan2OfLanes(dy01, dx01);
  const Atan2Lanes third = Atan2OfLanes(dy2, dx2);
  out[0] = KeptOr(first, 0, y[0], x[0]);
  out[1] = KeptOr(first, 1, y[1], x[1]);
  out[2] = KeptOr(third, 0, y[2], x[2]);
}

}  // namespace qvr1::gf
