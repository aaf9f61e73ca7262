/*
 * Converts quaternions to and from rotation matrices and Euler angles, and multiplies, normalises
 * and blends them. Apart from the record kernel that QuatNlerp calls, the REX_FUNC entry points
 * load guest records into host values, compute with the helpers of the unnamed namespace, and
 * store the result last. The qvr1::core functions give host code the same arithmetic on plain
 * values. The state they share is the current matrix, which MatrixRotateQuat pre-multiplies in
 * place, as do QuatNormalize and QuatNlerp when their output is null. Sums are nested fused steps,
 * so regrouping one can change its last bits.
 */
#include "game/core/math/quaternion.h"

#include "game/core/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_access.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/record_kernel_calls.h"
#include "game/core/math/record_lanes.h"
#include "game/core/math/rotation_values.h"
#include "game/core/math/single_trig.h"
#include "game/core/math/vec4.h"
#include "game/core/math/vec4_access.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

using qvr1::core::Float16;
using qvr1::core::Float4;
using qvr1::core::ImageOne;
using qvr1::core::ImageZero;
using qvr1::core::kHalfAngle;
using qvr1::core::kQuatMatrixScale;
using qvr1::core::LoadMatrix;
using qvr1::core::LoadVec;
using qvr1::core::StoreMatrix;
using qvr1::core::StoreVec;
using qvr1::gf::Fma;

namespace {

// |q|^2 summed y, x, z, then w.
float SquaredLength(const Float4& q) { return Fma(q.w, q.w, Fma(q.z, q.z, Fma(q.x, q.x, q.y * q.y))); }

namespace lanes = qvr1::core::lanes;

// q need not have unit length, because QuatRotation divides the scale by |q|^2. A quaternion of
// length 0 gives the identity's rows 0 to 2.
lanes::Rows RotationRows(const Float4& q, const Float4& row3) {
  return lanes::QuatRotation(_mm_loadu_ps(&q.x), _mm_loadu_ps(&row3.x), kQuatMatrixScale, ImageZero(), ImageOne());
}

// The rotation of q with row3 as its row 3.
Float16 RotationOf(const Float4& q, const Float4& row3) {
  Float16 r;
  lanes::StoreRows(r.m, RotationRows(q, row3));
  return r;
}

// Row 3 of a rotation: the position's record, or the image's 0, 0, 0, 1 without one.
Float4 PositionRow(uint32_t pos) {
  const float zero = ImageZero();
  // A position's w is taken as it stands, so it becomes element 15 of a matrix built from this
  // row. TurnedBy never reads that element and counts it as 1.
  return pos != 0 ? LoadVec(pos) : Float4{zero, zero, zero, ImageOne()};
}

Float16 RotationOf(const Float4& q, uint32_t pos) { return RotationOf(q, PositionRow(pos)); }

// The Hamilton product a b, in which b's turn acts first when the result rotates a vector. For
// example (1, 0, 0, 0) times (0, 1, 0, 0) is (0, 0, 1, 0), and swapping the operands gives z = -1.
Float4 Product(const Float4& a, const Float4& b) {
  return {Fma(b.w, a.x, Fma(b.z, a.y, Fma(b.x, a.w, -(b.y * a.z)))),
          -Fma(b.z, a.x, -Fma(b.x, a.z, Fma(b.y, a.w, b.w * a.y))),
          Fma(b.y, a.x, -Fma(b.x, a.y, -Fma(b.z, a.w, b.w * a.z))),
          -Fma(b.x, a.x, Fma(b.y, a.y, -Fma(b.w, a.w, -(a.z * b.z))))};
}

Float4 Conjugate(const Float4& q) { return {-q.x, -q.y, -q.z, q.w}; }

// q must have a nonzero length: there is no branch for zero here, unlike in QuatRotation.
Float4 Normalized(const Float4& q) {
  const float f = ImageOne() / qvr1::gf::Sqrt(SquaredLength(q));
  return {q.x * f, q.y * f, q.z * f, f * q.w};
}

// Equals the product Qz(c) Qy(b) Qx(a) written out: the turn a about x acts first, then b about y,
// then c about z. With b and c at 0 it reduces to (sa, 0, 0, ca). EulerOfQuat undoes this same
// order.
Float4 FromEuler(float a, float b, float c) {
  const float ha = a * kHalfAngle, hb = kHalfAngle * b, hc = c * kHalfAngle;
  const qvr1::gf::SinCos ta = qvr1::gf::SinCosOf(ha), tb = qvr1::gf::SinCosOf(hb), tc = qvr1::gf::SinCosOf(hc);
  const float sa = ta.s, sb = tb.s, sc = tc.s;
  const float ca = ta.c, cb = tb.c, cc = tc.c;
  return {Fma(cb * cc, sa, -(ca * (sc * sb))), Fma(cc * ca, sb, (cb * sc) * sa), Fma(cb * ca, sc, -((sb * cc) * sa)),
          Fma(cb * cc, ca, (sc * sb) * sa)};
}

// The product R x c with R built from q and pos.
lanes::Rows Rotated(const lanes::Rows& c, const Float4& q, uint32_t pos) {
  // Without pos the last argument is false and c's row 3 is copied unchanged. With pos, the
  // position goes through c's rows 0 to 2 and is added to its row 3.
  return lanes::TurnedBy(c, RotationRows(q, PositionRow(pos)), pos != 0);
}

// The current matrix turned by q and pos.
void RotateCurrent(const Float4& q, uint32_t pos) {
  uint8_t* current = rex::GuestPtr<uint8_t>(gMatrixCurrent.address());
  lanes::StoreMatrixRecord(current, Rotated(lanes::LoadMatrixRecord(current), q, pos));
}

}  // namespace

void QuatToMatrix(uint32_t out, uint32_t q, uint32_t pos) { StoreMatrix(out, RotationOf(LoadVec(q), pos)); }
REX_FUNC(QuatToMatrix);

// Replaces the target matrix, where MatrixRotateQuat multiplies into the one already there.
void MatrixFromQuat(uint32_t dst, uint32_t q, uint32_t pos) { QuatToMatrix(qvr1::core::MatrixOrCurrent(dst), q, pos); }
REX_FUNC(MatrixFromQuat);

void MatrixRotateQuat(uint32_t q, uint32_t pos) { RotateCurrent(LoadVec(q), pos); }
REX_FUNC(MatrixRotateQuat);

void QuatMultiply(uint32_t out, uint32_t a, uint32_t b) { StoreVec(out, Product(LoadVec(a), LoadVec(b))); }
REX_FUNC(QuatMultiply);

void QuatRotateVec(uint32_t out, uint32_t v, uint32_t q, uint32_t offset) {
  const Float4 rotation = LoadVec(q);
  // Forms q v q*, where the conjugate is the inverse only for a unit q; otherwise the result is
  // scaled by |q|^2. With q = (0, 0, 1, 0), a half turn about z, v = (1, 0, 0, 0) becomes (-1, 0,
  // 0, 0). The w of v comes through unturned, under the same scaling.
  Float4 r = Product(rotation, Product(LoadVec(v), Conjugate(rotation)));
  if (offset != 0) {
    const Float4 o = LoadVec(offset);
    r = {r.x + o.x, r.y + o.y, r.z + o.z, r.w + o.w};
  }
  StoreVec(out, r);
}
REX_FUNC(QuatRotateVec);

// Negates x, y and z only and keeps w, so it also conjugates a quaternion.
void VecNegateTo(uint32_t out, uint32_t in) { StoreVec(out, Conjugate(LoadVec(in))); }
REX_FUNC(VecNegateTo);

void QuatFromTwoVectors(uint32_t out, uint32_t a, uint32_t b) {
  StoreVec(out, qvr1::core::QuatBetween(LoadVec(a), LoadVec(b)));
}
REX_FUNC(QuatFromTwoVectors);

void QuatFromEuler(uint32_t out, float a, float b, float c) { StoreVec(out, FromEuler(a, b, c)); }
REX_FUNC(QuatFromEuler);

void QuatFromEulerV(uint32_t out, int32_t a, int32_t b, int32_t c) {
  const auto angle = [](int32_t units) {
    // Only the low 16 bits count, read as signed: 0x1C000 becomes 0xC000, which is -16384 units.
    return static_cast<float>(static_cast<int16_t>(units & 0xFFFF)) * qvr1::core::kAngleUnit;
  };
  QuatFromEuler(out, angle(a), angle(b), angle(c));
}
REX_FUNC(QuatFromEulerV);

void QuatFromAxisAngle(uint32_t out, uint32_t axis, float angle) {
  const Float4 v = LoadVec(axis);
  const float theta = kHalfAngle * angle;
  const qvr1::gf::SinCos t = qvr1::gf::SinCosOf(theta);
  // The axis is not normalised, so the result has unit length only if the axis does.
  StoreVec(out, {v.x * t.s, v.y * t.s, v.z * t.s, t.c});
}
REX_FUNC(QuatFromAxisAngle);

void QuatFromMatrix(uint32_t out, uint32_t m) {
  StoreVec(out, qvr1::core::QuatOfMatrix(LoadMatrix(qvr1::core::MatrixOrCurrent(m))));
}
REX_FUNC(QuatFromMatrix);

// Reads only the upper 3x3 part, whose rows should be orthonormal. The branches take the root for
// w, x, y or z, choosing a large component so that the division for the others stays accurate.
Float4 qvr1::core::QuatOfMatrix(const Float16& a) {
  const float m00 = a.m[0], m01 = a.m[1], m02 = a.m[2];
  const float m10 = a.m[4], m11 = a.m[5], m12 = a.m[6];
  const float m20 = a.m[8], m21 = a.m[9], m22 = a.m[10];
  const float one = ImageOne();
  const float t = (m11 + m22) + m00;
  Float4 q{};
  // The identity has t = 3, so r = 2 and the differences of its off-diagonal elements leave a zero
  // vector part.
  if (t > ImageZero()) {
    const float r = qvr1::gf::Sqrt(one + t);
    const float f = kHalfAngle / r;
    q = {(m12 - m21) * f, (m20 - m02) * f, (m01 - m10) * f, kHalfAngle * r};
  } else {
    const float larger = m11 > m00 ? m11 : m00;
    // The root, the main component and the other three, by the largest diagonal element.
    const auto other_factor = [&](float r) { return r == ImageZero() ? r : kHalfAngle / r; };
    // The half turn about z, with diagonal -1, -1, 1, has t = -1 and comes here with r = sqrt(2 +
    // 2) = 2. The comparisons are strict, so ties go to x before y before z. A root of 0 makes
    // other_factor return 0 instead of dividing by it.
    if (m22 > larger) {
      const float r = qvr1::gf::Sqrt((one + m22) - (m00 + m11));
      const float f = other_factor(r);
      q = {(m02 + m20) * f, (m12 + m21) * f, r * kHalfAngle, (m01 - m10) * f};
    } else if (m11 > m00) {
      const float r = qvr1::gf::Sqrt((one + m11) - (m22 + m00));
      const float f = other_factor(r);
      q = {(m01 + m10) * f, r * kHalfAngle, (m12 + m21) * f, (m20 - m02) * f};
    } else {
      const float r = qvr1::gf::Sqrt((one + m00) - (m11 + m22));
      const float f = other_factor(r);
      q = {r * kHalfAngle, (m01 + m10) * f, (m02 + m20) * f, (m12 - m21) * f};
    }
  }
  return q;
}

void QuatNormalize(uint32_t out, uint32_t q) {
  const Float4 unit = Normalized(LoadVec(q));
  if (out != 0) {
    StoreVec(out, unit);
  } else {
    RotateCurrent(unit, 0);
  }
}
REX_FUNC(QuatNormalize);

void QuatNlerp(uint32_t out, uint32_t a, uint32_t b, float t) {
  if (out != 0) {
    qvr1::core::NlerpQuatRecords(rex::GuestPtr(a), rex::GuestPtr(b), t, ImageZero(), ImageOne(), rex::GuestPtr(out));
    return;
  }
  // QuatBlend does not normalise, so that happens here. Passing 0 for the position leaves the
  // current matrix's row 3 alone.
  RotateCurrent(Normalized(qvr1::core::QuatBlend(LoadVec(a), LoadVec(b), t)), 0);
}
REX_FUNC(QuatNlerp);

void QuatToEuler(uint32_t pa, uint32_t pb, uint32_t pc, uint32_t q) {
  const qvr1::core::EulerAngles e = qvr1::core::EulerOfQuat(LoadVec(q));
  // The angles are complete before the first store, so an output may overlap q. If outputs share
  // an address, the later store wins, with pc last.
  rex::Store(pb, e.b);
  rex::Store(pa, e.a);
  rex::Store(pc, e.c);
}
REX_FUNC(QuatToEuler);

qvr1::core::EulerAngles qvr1::core::EulerOfQuat(const Float4& q) {
  // The matrix elements below are formed without dividing by |q|^2, so they need a unit
  // quaternion.
  const Float4 n = Normalized(q);
  const float x = n.x, y = n.y, z = n.z, w = n.w;
  const float k = kQuatMatrixScale;
  const float one = ImageOne();
  const float zero = ImageZero();

  const float m02 = k * Fma(z, x, -(y * w));
  const float cos_b_squared = Fma(-m02, m02, one);
  // Rounding can push m02 squared slightly above 1, and the clamp keeps the root's argument from
  // going negative. Since cb is never negative, b stays within a quarter turn of 0.
  const float cb = cos_b_squared > zero ? qvr1::gf::Sqrt(cos_b_squared) : zero;

  const float m01 = k * Fma(z, w, y * x);
  const float m00 = Fma(-k, Fma(y, y, z * z), one);
  const float r = qvr1::gf::Sqrt(Fma(m01, m01, m00 * m00));
  float sc = zero;
  float cc = one;
  // At r = 0 (b a quarter turn either way) a and c turn about the same axis and cannot be told
  // apart. The defaults then stand for c = 0, and a takes up the whole remaining turn.
  if (r != zero) {
    const float inverse = one / r;
    sc = m01 * inverse;
    cc = m00 * inverse;
  }
  const float m20 = k * Fma(y, w, z * x);
  const float m21 = k * Fma(z, y, -(w * x));
  const float m11 = Fma(-k, Fma(z, z, x * x), one);
  const float m10 = k * Fma(y, x, -(z * w));
  // b, c and a side by side.
  const float ys[3] = {-m02, sc, Fma(m20, sc, -(m21 * cc))};
  // Turning c back out of rows 1 and 2 leaves the sine and cosine of a without dividing by cb, so
  // a stays defined when cb is 0.
  const float xs[3] = {cb, cc, Fma(m11, cc, -(m10 * sc))};
  float angles[3];
  qvr1::gf::Atan2Of3(ys, xs, angles);
  return {angles[2], angles[0], angles[1]};
}

Float16 qvr1::core::MatrixOfQuat(const Float4& q) { return RotationOf(q, PositionRow(0)); }

Float16 qvr1::core::MatrixOfQuatAt(const Float4& q, const Float4& position) { return RotationOf(q, position); }

Float4 qvr1::core::QuatOfEuler(float a, float b, float c) { return FromEuler(a, b, c); }

Float4 qvr1::core::QuatProduct(const Float4& a, const Float4& b) { return Product(a, b); }

// The sum of a and b normalised (left as it is at length 0), h; the cross
// product of h and b with the dot product of h and b as w.
Float4 qvr1::core::QuatBetween(const Float4& a, const Float4& b) {
  // For unit a and b, the normalised sum lies halfway between them, so its cross and dot products
  // with b give the sine and cosine of half the angle. From (1, 0, 0) to (0, 1, 0) this yields
  // about (0, 0, 0.707, 0.707), a quarter turn about z.
  Float4 half{a.x + b.x, a.y + b.y, a.z + b.z, a.w};
  NormalizeXYZ(half);
  const Float4 cross = Cross(half, b);
  return {cross.x, cross.y, cross.z, Dot(half, b)};
}

// The result is not normalised and t is not clamped. Blending (0, 0, 0, 1) with (0, 0, 0, -1) at t
// = 0.5 gives (0, 0, 0, 1), because b is negated first; without that the two would cancel to zero.
Float4 qvr1::core::QuatBlend(const Float4& a, const Float4& b, float t) {
  Float4 blend;
  _mm_storeu_ps(&blend.x, lanes::NlerpBlend(_mm_loadu_ps(&a.x), _mm_loadu_ps(&b.x), t, ImageZero(), ImageOne()));
  return blend;
}

// Does to a host matrix what RotateCurrent does to the current one; the null position keeps m's
// row 3.
Float16 qvr1::core::MatrixTurnedByQuat(const Float16& m, const Float4& q) {
  Float16 out;
  lanes::StoreRows(out.m, Rotated(lanes::LoadRows(m.m), q, 0));
  return out;
}
