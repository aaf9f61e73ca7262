/*
 * Does small vector and matrix arithmetic, a table-driven arctangent and NaN tests on records in
 * guest memory. Arguments are guest addresses, and values are read and written in place as
 * big-endian floats. The view matrix is built from the subtract, normalize, cross and dot
 * functions, which work on a guest-stack scratch block because they take addresses, not values.
 * The arctangent shares one table, filled on first use and constant afterwards.
 */
#include "game/sound/library/spatial/vector3d.h"

#include <array>
#include <cmath>
#include <cstring>

#include "game/core/math/guest_float.h"
#include "game/sound/library/math/sound_math.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace gf = qvr1::gf;

namespace {

struct Vec {
  rex::be<float> x, y, z;
};

Vec& V(uint32_t address) { return *rex::GuestPtr<Vec>(address); }
rex::be<float>* F(uint32_t address) { return rex::GuestPtr<rex::be<float>>(address); }

// The arctangent's table: N segments of width h on [0, 1], row i the quintic
// of atan(i h + t) in t, highest power first (N + 1 rows, so that 1.0 has one).
constexpr int32_t kAtanSegments = 16;
constexpr float kAtanWidth = 1.0f / kAtanSegments;
// C1 - C2 = pi / 2, C1 the nearest single.
constexpr float kAtanC1 = static_cast<float>(1.5707963267948966);
constexpr float kAtanC2 = static_cast<float>(static_cast<double>(kAtanC1) - 1.5707963267948966);

using AtanRow = std::array<float, 6>;

// The Taylor coefficients of atan at x0: a0 = atan(x0), a(k) = b(k - 1) / k
// with b the series of 1 / (1 + (x0 + t)^2).
AtanRow AtanTaylor(double x0) {
  // Multiplying the series b by q + 2 x0 t + t^2 must give 1, so q b[k] + 2 x0 b[k - 1] + b[k - 2]
  // = 0 for k of 2 and up. At x0 = 0 this yields 1, 0, -1, 0, 1, the familiar t - t^3/3 + t^5/5.
  const double q = 1.0 + x0 * x0;
  std::array<double, 5> b{};
  b[0] = 1.0 / q;
  b[1] = -(2.0 * x0 * b[0]) / q;
  for (int k = 2; k < 5; ++k) b[k] = -(2.0 * x0 * b[k - 1] + b[k - 2]) / q;
  return {static_cast<float>(b[4] / 5.0), static_cast<float>(b[3] / 4.0), static_cast<float>(b[2] / 3.0),
          static_cast<float>(b[1] / 2.0), static_cast<float>(b[0]),       static_cast<float>(std::atan(x0))};
}

const std::array<AtanRow, kAtanSegments + 1>& AtanTable() {
  static const auto table = [] {
    std::array<AtanRow, kAtanSegments + 1> rows{};
    for (int32_t i = 0; i <= kAtanSegments; ++i) rows[i] = AtanTaylor(static_cast<double>(i) / kAtanSegments);
    return rows;
  }();
  return table;
}

}  // namespace

void SoundLib3DVecSub(uint32_t out, uint32_t a, uint32_t b) {
  // All three differences are taken before the store, so out may be a or b.
  const float x = V(a).x - V(b).x, y = V(a).y - V(b).y, z = V(a).z - V(b).z;
  V(out) = {x, y, z};
}

float SoundLib3DVecLength(uint32_t v) {
  const Vec& u = V(v);
  // y * y is rounded alone, then x and z are fused in. The dot product adds z before x, so a
  // vector's dot with itself can differ from its squared length in the last bit.
  return SoundLibSqrt(gf::Fma(u.z, u.z, gf::Fma(u.x, u.x, u.y * u.y)));
}

void SoundLib3DVecNormalize(uint32_t out, uint32_t v) {
  const float inverse = 1.0f / SoundLib3DVecLength(v);
  // The length and this copy are taken before out is written, so a vector can be normalized onto
  // itself, as the look-at code does. (3, 0, 4) has length 5 and becomes about (0.6, 0, 0.8).
  const Vec u = V(v);
  V(out) = {u.x * inverse, u.y * inverse, u.z * inverse};
}

float SoundLib3DVecDot(uint32_t a, uint32_t b) {
  const Vec &u = V(a), &w = V(b);
  return gf::Fma(u.x, w.x, gf::Fma(u.z, w.z, u.y * w.y));
}

void SoundLib3DVecCross(uint32_t out, uint32_t a, uint32_t b) {
  Vec& o = V(out);
  const Vec &u = V(a), &w = V(b);
  // Components are stored while the inputs are still being read, which is why out must be
  // separate: an overwritten x would spoil o.y and o.z.
  o.x = gf::Fma(w.z, u.y, -(u.z * w.y));
  o.y = gf::Fma(w.x, u.z, -(u.x * w.z));
  o.z = gf::Fma(w.y, u.x, -(u.y * w.x));
}

void SoundLib3DTransformPoint(uint32_t out, uint32_t v, uint32_t m) {
  const Vec u = V(v);
  const rex::be<float>* e = F(m);
  std::array<float, 4> p;
  // The implied w of 1 adds the translation as a separate rounded step after the fused ones. Four
  // floats are stored, so out needs 16 bytes even where v is a 12-byte vector.
  for (int j = 0; j < 4; ++j) p[j] = gf::Fma(e[j], u.x, gf::Fma(e[8 + j], u.z, u.y * e[4 + j])) + e[12 + j];
  for (int j = 0; j < 4; ++j) F(out)[j] = p[j];
}

uint32_t SoundLib3DLookAtRH(uint32_t out, uint32_t eye, uint32_t target, uint32_t up) {
  rex::GuestLocal<std::array<Vec, 4>> axes;  // U, Z, X, Y
  const uint32_t u = axes.address(), z = u + 12, x = u + 24, y = u + 36;
  SoundLib3DVecNormalize(u, up);
  // Eye minus target makes z point backwards. With the eye at the origin, target (0, 0, -1) and up
  // (0, 1, 0), z is (0, 0, 1), x is (1, 0, 0) and y is (0, 1, 0).
  SoundLib3DVecSub(z, eye, target);
  SoundLib3DVecNormalize(z, z);
  // An up vector parallel to the view direction gives a zero cross product, and normalizing that
  // turns x, and then y, into NaN.
  SoundLib3DVecCross(x, u, z);
  SoundLib3DVecNormalize(x, x);
  SoundLib3DVecCross(y, z, x);
  const Vec &X = V(x), &Y = V(y), &Z = V(z);
  // The axes form the columns, and the last row holds the negated dots with the eye, so the eye
  // itself maps to the origin.
  const float rows[16] = {X.x,
                          Y.x,
                          Z.x,
                          0.0f,
                          X.y,
                          Y.y,
                          Z.y,
                          0.0f,
                          X.z,
                          Y.z,
                          Z.z,
                          0.0f,
                          -SoundLib3DVecDot(x, eye),
                          -SoundLib3DVecDot(y, eye),
                          -SoundLib3DVecDot(z, eye),
                          1.0f};
  for (int i = 0; i < 16; ++i) F(out)[i] = rows[i];
  return out;
}

uint32_t SoundLib3DBuildViewMatrix(uint32_t out, uint32_t eye, uint32_t target, uint32_t up) {
  rex::GuestLocal<std::array<rex::be<float>, 16>> local;
  SoundLib3DLookAtRH(local.address(), eye, target, up);
  std::memcpy(rex::GuestPtr<uint8_t>(out), rex::GuestPtr<uint8_t>(local.address()), 64);
  return out;
}

float SoundLib3DAtan(float x) {
  if (std::isnan(x)) return x;  // no row of the table
  const float u = SoundLibAbs(x);
  // Above 1 the identity atan(u) = pi / 2 - atan(1 / u) brings the argument back into the table's
  // range; infinity becomes 0 and so ends at pi / 2.
  const float argument = u <= 1.0f ? u : 1.0f / u;
  // Truncation picks the segment: 0.3 * 16 = 4.8 gives row 4, leaving t = 0.3 - 0.25 = 0.05.
  // Exactly 1.0 gives row 16 with t = 0.
  const int32_t i = gf::ToInt32Saturating(argument * static_cast<float>(kAtanSegments));
  const float t = -gf::Fma(static_cast<float>(i), kAtanWidth, -argument);
  const AtanRow& c = AtanTable()[i];
  const float p = gf::Fma(gf::Fma(gf::Fma(gf::Fma(gf::Fma(t, c[0], c[1]), t, c[2]), t, c[3]), t, c[4]), t, c[5]);
  // For x = 2 the argument is 0.5, p is about 0.46365 and the result about 1.10715. The small
  // correction joins p before the subtraction, where it is less easily lost to rounding.
  const float magnitude = u <= 1.0f ? p : kAtanC1 - (p + kAtanC2);
  return x >= 0.0f ? magnitude : -magnitude;
}

uint32_t SoundLib3DIsNan(float x) { return std::isnan(x) ? 1 : 0; }

uint32_t SoundLib3DVec3HasNan(uint32_t v) {
  if (v == 0) return 0;
  for (int i = 0; i < 3; ++i) {
    if (SoundLib3DIsNan(F(v)[i]) != 0) return 1;
  }
  return 0;
}

uint32_t SoundLib3DVec4HasNan(uint32_t v) {
  if (v == 0) return 0;
  for (int i = 0; i < 4; ++i) {
    // Reads 16 bytes, so it suits points with a w, not three-float vectors. Infinities are not
    // reported.
    if (SoundLib3DIsNan(F(v)[i]) != 0) return 1;
  }
  return 0;
}

REX_FUNC(SoundLib3DVecSub);
REX_FUNC(SoundLib3DVecLength);
REX_FUNC(SoundLib3DVecNormalize);
REX_FUNC(SoundLib3DVecDot);
REX_FUNC(SoundLib3DVecCross);
REX_FUNC(SoundLib3DTransformPoint);
REX_FUNC(SoundLib3DLookAtRH);
REX_FUNC(SoundLib3DBuildViewMatrix);
REX_FUNC(SoundLib3DAtan);
REX_FUNC(SoundLib3DIsNan);
REX_FUNC(SoundLib3DVec3HasNan);
REX_FUNC(SoundLib3DVec4HasNan);
