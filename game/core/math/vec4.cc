/*
 * Does vector arithmetic in two layers: functions on Float4 values, and routines on guest
 * addresses that load records into locals, compute and store the result. Three-component
 * arithmetic leaves w out and, when it writes to another record, carries over the first input's
 * stored w bits; the Vec4 arithmetic treats w like the other components. Because inputs are read
 * before the result is stored, out may be the same record as an input, and the in-place forms rely
 * on this by passing v twice. The order of multiplications and fused additions decides the last
 * bit of a result, so an algebraically equal rewrite can change what is stored.
 */
#include "game/core/math/vec4.h"

#include <cstring>

#include "game/core/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/record_lanes.h"
#include "game/core/math/rotation_values.h"
#include "game/core/math/vec4_access.h"
#include "rex/cpu/registration.h"

using qvr1::core::Float4;
using qvr1::core::ImageOne;
using qvr1::core::ImageZero;
using qvr1::core::LoadVec;
using qvr1::core::StoreVec;
using qvr1::core::StoreXYZ;
using qvr1::gf::Fma;
namespace lanes = qvr1::core::lanes;

namespace {

// v, whose length is `length`, at length len (w kept); a vector of length 0 as it is.
Float4 Rescaled(const Float4& v, float length, float len) {
  if (length == ImageZero()) return v;
  const float reciprocal = ImageOne() / length;
  const float k = reciprocal * len;
  // x is multiplied in two rounded steps while y and z use the rounded product k, so x can differ
  // in its last bit from v.x * k; keep the two forms apart.
  return {(v.x * reciprocal) * len, v.y * k, v.z * k, v.w};
}

}  // namespace

namespace qvr1::core {

// Only y * y is rounded by itself; x and z are then fused in, in that order. For (3, 4, 0) the sum
// goes 16, 25, 25. Distances repeats these steps in lanes and must change together with this.
float LengthSquared(float x, float y, float z) {
  float sum = y * y;
  sum = Fma(x, x, sum);
  return Fma(z, z, sum);
}

float NormalizeXYZ(Float4& v) {
  const float length = Length(v);
  // Without this return the reciprocal would divide by zero. Components so small that their
  // squares underflow to 0 also end here and stay unscaled.
  if (length == ImageZero()) return length;
  const float reciprocal = ImageOne() / length;
  v = {v.x * reciprocal, v.y * reciprocal, v.z * reciprocal, v.w};
  return length;
}

// The order here is y, z, x, not the y, x, z of LengthSquared, so Dot(v, v) may differ from it in
// the last bit.
float Dot(const Float4& p, const Float4& q) {
  float sum = p.y * q.y;
  sum = Fma(p.z, q.z, sum);
  return Fma(p.x, q.x, sum);
}

// In each component the second product is rounded before the first is fused in, so crossing a
// vector with itself can leave a tiny rounding remainder instead of exact zeros.
Float4 Cross(const Float4& p, const Float4& q) {
  return {Fma(p.y, q.z, -(p.z * q.y)), Fma(p.z, q.x, -(p.x * q.z)), Fma(p.x, q.y, -(p.y * q.x)), p.w};
}

float Distance(const Float4& p, const Float4& q) { return Length(Difference(p, q)); }

void Distances(const Float4 (&points)[4], const Float4& p, float (&out)[4]) {
  __m128 x = _mm_loadu_ps(&points[0].x), y = _mm_loadu_ps(&points[1].x), z = _mm_loadu_ps(&points[2].x),
         w = _mm_loadu_ps(&points[3].x);
  // Before this step each register holds one whole point; after it x, y and z hold that component
  // of the four points, and w goes unused.
  _MM_TRANSPOSE4_PS(x, y, z, w);
  const __m128 dx = _mm_sub_ps(x, _mm_set1_ps(p.x));
  const __m128 dy = _mm_sub_ps(y, _mm_set1_ps(p.y));
  const __m128 dz = _mm_sub_ps(z, _mm_set1_ps(p.z));
  // LengthSquared's steps: y * y, then x * x and z * z fused in.
  const __m128 squared = lanes::Fused(dz, dz, lanes::Fused(dx, dx, _mm_mul_ps(dy, dy)));
  _mm_storeu_ps(out, _mm_sqrt_ps(squared));
}

float Length(const Float4& v) { return gf::Sqrt(LengthSquared(v.x, v.y, v.z)); }

Float4 WithLength(const Float4& v, float len) { return Rescaled(v, Length(v), len); }

}  // namespace qvr1::core

namespace {

void CopyRecord(uint32_t dst, uint32_t src) { std::memmove(rex::GuestPtr(dst), rex::GuestPtr(src), sizeof(Vec4)); }

// Copies the stored bits of in.w into out.w (no arithmetic).
void CopyW(uint32_t out, uint32_t in) {
  // With out equal to in, w is already in place, and memcpy must not be given overlapping ranges.
  if (out != in) std::memcpy(rex::GuestPtr(out + 12), rex::GuestPtr(in + 12), 4);
}

float DifferenceLengthSquared(uint32_t a, uint32_t b) {
  const Float4 p = LoadVec(a);
  const Float4 q = LoadVec(b);
  return qvr1::core::LengthSquared(p.x - q.x, p.y - q.y, p.z - q.z);
}

// Scales in.xyz to unit length into out; returns the length before (0 leaves out alone).
float NormalizeInto(uint32_t out, uint32_t in) {
  Float4 v = LoadVec(in);
  const float length = qvr1::core::NormalizeXYZ(v);
  if (length != ImageZero()) StoreXYZ(out, v.x, v.y, v.z);
  return length;
}

}  // namespace

void VecSetZero(uint32_t v) {
  const float zero = ImageZero();
  StoreVec(v, {zero, zero, zero, ImageOne()});
}
REX_FUNC(VecSetZero);

void VecCopy(uint32_t dst, uint32_t src) { CopyRecord(dst, src); }
REX_FUNC(VecCopy);

void VecAddXYZ(uint32_t v, float x, float y, float z) { VecAddXYZTo(v, v, x, y, z); }
REX_FUNC(VecAddXYZ);

void VecAddXYZTo(uint32_t out, uint32_t in, float x, float y, float z) {
  const Float4 a = LoadVec(in);
  StoreXYZ(out, a.x + x, a.y + y, a.z + z);
  CopyW(out, in);
}
REX_FUNC(VecAddXYZTo);

void VecAdd(uint32_t v, uint32_t a) { VecAddTo(v, v, a); }
REX_FUNC(VecAdd);

void VecAddTo(uint32_t out, uint32_t a, uint32_t b) {
  const Float4 p = LoadVec(a);
  const Float4 q = LoadVec(b);
  StoreXYZ(out, p.x + q.x, p.y + q.y, p.z + q.z);
  CopyW(out, a);
}
REX_FUNC(VecAddTo);

void VecSub(uint32_t v, uint32_t a) { VecSubTo(v, v, a); }
REX_FUNC(VecSub);

void VecSubTo(uint32_t out, uint32_t a, uint32_t b) {
  const Float4 p = LoadVec(a);
  const Float4 q = LoadVec(b);
  StoreXYZ(out, p.x - q.x, p.y - q.y, p.z - q.z);
  CopyW(out, a);
}
REX_FUNC(VecSubTo);

// t is not clamped, so values outside 0 to 1 extrapolate. With a.x = 2, b.x = 6 and t = 0.25, u is
// 0.75 and the result is 2 * 0.75 + 1.5 = 3.
void VecLerp(uint32_t out, uint32_t a, uint32_t b, float t) {
  const Float4 p = LoadVec(a);
  const Float4 q = LoadVec(b);
  const float u = ImageOne() - t;
  StoreXYZ(out, Fma(p.x, u, q.x * t), Fma(p.y, u, q.y * t), Fma(p.z, u, q.z * t));
  CopyW(out, a);
}
REX_FUNC(VecLerp);

// The weights are used as given and need not add up to 1.
void VecWeightedSum(uint32_t out, uint32_t a, uint32_t b, float wa, float wb) {
  const Float4 p = LoadVec(a);
  const Float4 q = LoadVec(b);
  StoreXYZ(out, Fma(p.x, wa, q.x * wb), Fma(p.y, wa, q.y * wb), Fma(p.z, wa, q.z * wb));
  CopyW(out, a);
}
REX_FUNC(VecWeightedSum);

float VecDistanceSq(uint32_t a, uint32_t b) { return DifferenceLengthSquared(a, b); }
REX_FUNC(VecDistanceSq);

float VecLengthSq(uint32_t v) {
  const Float4 p = LoadVec(v);
  return qvr1::core::LengthSquared(p.x, p.y, p.z);
}
REX_FUNC(VecLengthSq);

void VecScaleTo(uint32_t out, uint32_t in, float s) {
  const Float4 p = LoadVec(in);
  StoreXYZ(out, p.x * s, p.y * s, p.z * s);
  CopyW(out, in);
}
REX_FUNC(VecScaleTo);

// w is not written, so it keeps its stored bits.
void VecNegate(uint32_t v) {
  const Float4 p = LoadVec(v);
  StoreXYZ(v, -p.x, -p.y, -p.z);
}
REX_FUNC(VecNegate);

float VecDot(uint32_t a, uint32_t b) { return qvr1::core::Dot(LoadVec(a), LoadVec(b)); }
REX_FUNC(VecDot);

void VecCross(uint32_t out, uint32_t a, uint32_t b) {
  const Float4 c = qvr1::core::Cross(LoadVec(a), LoadVec(b));
  StoreXYZ(out, c.x, c.y, c.z);
  CopyW(out, a);
}
REX_FUNC(VecCross);

void Vec4Add(uint32_t v, uint32_t a) { Vec4AddTo(v, v, a); }
REX_FUNC(Vec4Add);

void Vec4AddTo(uint32_t out, uint32_t a, uint32_t b) {
  const Float4 p = LoadVec(a);
  const Float4 q = LoadVec(b);
  StoreVec(out, {p.x + q.x, p.y + q.y, p.z + q.z, p.w + q.w});
}
REX_FUNC(Vec4AddTo);

void Vec4SubTo(uint32_t out, uint32_t a, uint32_t b) {
  const Float4 p = LoadVec(a);
  const Float4 q = LoadVec(b);
  StoreVec(out, {p.x - q.x, p.y - q.y, p.z - q.z, p.w - q.w});
}
REX_FUNC(Vec4SubTo);

void Vec4MulXYZW(uint32_t v, float x, float y, float z, float w) { Vec4MulXYZWTo(v, v, x, y, z, w); }
REX_FUNC(Vec4MulXYZW);

void Vec4MulXYZWTo(uint32_t out, uint32_t in, float x, float y, float z, float w) {
  const Float4 p = LoadVec(in);
  StoreVec(out, {p.x * x, p.y * y, p.z * z, p.w * w});
}
REX_FUNC(Vec4MulXYZWTo);

void Vec4Mul(uint32_t v, uint32_t a) { Vec4MulTo(v, v, a); }
REX_FUNC(Vec4Mul);

void Vec4MulTo(uint32_t out, uint32_t a, uint32_t b) {
  const Float4 q = LoadVec(b);
  // b's components travel as plain floats, so storing to out cannot disturb them even when out is
  // b.
  Vec4MulXYZWTo(out, a, q.x, q.y, q.z, q.w);
}
REX_FUNC(Vec4MulTo);

void Vec4ClampMaxTo(uint32_t out, uint32_t in, float limit) {
  const Vec4& source = *rex::GuestPtr<Vec4>(in);
  // The copy is taken before any store, so out may overlap in. With limit 1, (0.5, 2, -3, 1)
  // becomes (0.5, 1, -3, 1); there is no lower bound.
  const rex::be<float> fields[4] = {source.x, source.y, source.z, source.w};
  // The loop indexes from x through to w, so these fields must stay adjacent and in this order in
  // Vec4.
  rex::be<float>* target = &rex::GuestPtr<Vec4>(out)->x;
  // A component below the limit keeps its stored bits; NaN and the rest become the limit.
  for (int i = 0; i < 4; ++i) target[i] = fields[i] < limit ? fields[i] : rex::be<float>(limit);
}
REX_FUNC(Vec4ClampMaxTo);

void Vec4Lerp(uint32_t out, uint32_t a, uint32_t b, float t) {
  const Float4 p = LoadVec(a);
  const Float4 q = LoadVec(b);
  const float u = ImageOne() - t;
  StoreVec(out, {Fma(p.x, u, q.x * t), Fma(p.y, u, q.y * t), Fma(p.z, u, q.z * t), Fma(p.w, u, q.w * t)});
}
REX_FUNC(Vec4Lerp);

float VecDistance(uint32_t a, uint32_t b) { return qvr1::gf::Sqrt(DifferenceLengthSquared(a, b)); }
REX_FUNC(VecDistance);

float VecLength(uint32_t v) { return qvr1::gf::Sqrt(VecLengthSq(v)); }
REX_FUNC(VecLength);

// Returns the length before scaling, not len. For (0, 3, 4) and len 10 it stores (0, 6, 8) and
// returns 5; a negative len reverses the direction.
float VecSetLengthTo(uint32_t out, uint32_t in, float len) {
  const Float4 v = LoadVec(in);
  const float length = qvr1::core::Length(v);
  if (length == ImageZero()) {
    // A zero-length input is copied as a whole record, w included, so out is written on this path
    // too.
    CopyRecord(out, in);
    return length;
  }
  const Float4 scaled = Rescaled(v, length, len);
  StoreXYZ(out, scaled.x, scaled.y, scaled.z);
  CopyW(out, in);
  return length;
}
REX_FUNC(VecSetLengthTo);

float VecNormalize(uint32_t v) { return NormalizeInto(v, v); }
REX_FUNC(VecNormalize);

// For a zero-length input nothing is written, not even w, and out keeps its earlier contents,
// unlike VecSetLengthTo. Callers can tell by the returned 0.
float VecNormalizeTo(uint32_t out, uint32_t in) {
  const float length = NormalizeInto(out, in);
  if (length != ImageZero()) CopyW(out, in);
  return length;
}
REX_FUNC(VecNormalizeTo);
