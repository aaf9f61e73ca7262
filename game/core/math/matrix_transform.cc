#include "game/core/math/matrix_transform.h"

#include <bit>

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
#include "rex/cpu/registration.h"

using qvr1::core::Float16;
using qvr1::core::Float4;
using qvr1::core::ImageOne;
using qvr1::core::ImageZero;
using qvr1::core::LoadMatrix;
using qvr1::core::LoadVec;
using qvr1::core::StoreMatrix;
using qvr1::gf::Fma;

namespace {

enum class Axis { kX, kY, kZ };

// a x b: each result row starts at +0 and adds row k of b scaled by a[i][k]
// for k = 0..3, every product and every partial sum rounded to single.
namespace lanes = qvr1::core::lanes;

lanes::Rows RowsOf(const Float16& m) { return lanes::LoadRows(m.m); }

Float16 MatrixOfRows(const lanes::Rows& rows) {
  Float16 out;
  lanes::StoreRows(out.m, rows);
  return out;
}

Float16 Multiply(const Float16& a, const Float16& b) { return MatrixOfRows(lanes::Multiply(RowsOf(a), RowsOf(b))); }

uint32_t Current() { return gMatrixCurrent.address(); }
uint32_t Row(uint32_t matrix, int row) { return matrix + static_cast<uint32_t>(row) * 16; }

// The sine and cosine of a turn: the runtime's double-precision sine and
// cosine rounded to single, taken in that order.
struct Turn {
  Axis axis;
  float s;
  float c;
};

Turn TurnBy(Axis axis, float angle) {
  const qvr1::gf::SinCos t = qvr1::gf::SinCosOf(angle);
  return {axis, t.s, t.c};
}

// The rotation matrix of a turn.
Float16 RotationMatrix(const Turn& turn) {
  const float s = turn.s, c = turn.c;
  const float o = ImageZero();
  const float l = ImageOne();
  Float16 r{{l, o, o, o, o, l, o, o, o, o, l, o, o, o, o, l}};
  switch (turn.axis) {
    case Axis::kX:
      r.m[5] = c, r.m[6] = s, r.m[9] = -s, r.m[10] = c;
      break;
    case Axis::kY:
      r.m[0] = c, r.m[2] = -s, r.m[8] = s, r.m[10] = c;
      break;
    case Axis::kZ:
      r.m[0] = c, r.m[1] = s, r.m[4] = -s, r.m[5] = c;
      break;
  }
  return r;
}

Float16 RotationMatrix(Axis axis, float angle) { return RotationMatrix(TurnBy(axis, angle)); }

void RotatePre(Axis axis, float angle) {
  StoreMatrix(Current(), Multiply(RotationMatrix(axis, angle), LoadMatrix(Current())));
}

// The rotation matrix of a turn times m, for finite values and the image's
// zero and one being +0 and 1: the matrix's zeros times finite values add
// zeros, which change no sum that is not -0, so a row of the matrix with a 1
// at k gives m's row k plus 0 and one with a at k and b at l gives
// (+0 + a * m_k) + b * m_l, which is never -0 (a sum is -0 only when both
// terms are).
[[gnu::always_inline]] inline lanes::Rows TurnTimesFinite(const Turn& turn, const lanes::Rows& m) {
  const __m128 zero = _mm_setzero_ps();
  const auto row = [&](int k) { return _mm_add_ps(m.row[k], zero); };
  const auto pair = [&](float a, int k, float b, int l) {
    return _mm_add_ps(_mm_add_ps(zero, _mm_mul_ps(_mm_set1_ps(a), m.row[k])), _mm_mul_ps(_mm_set1_ps(b), m.row[l]));
  };
  const float s = turn.s, c = turn.c;
  switch (turn.axis) {
    case Axis::kX:
      return {{row(0), pair(c, 1, s, 2), pair(-s, 1, c, 2), row(3)}};
    case Axis::kY:
      return {{pair(c, 0, -s, 2), row(1), pair(s, 0, c, 2), row(3)}};
    case Axis::kZ:
      break;
  }
  return {{pair(c, 0, s, 1), pair(-s, 0, c, 1), row(2), row(3)}};
}

// The turns about Z, then Y, then X, each before `start`, in registers. A
// value that is not finite stays not finite through the shortened products,
// so a finite result shows they held; otherwise the full products are formed.
[[gnu::always_inline]] inline lanes::Rows TurnedZYX(const Turn (&turns)[3], const lanes::Rows& start) {
  if (std::bit_cast<uint32_t>(ImageZero()) == 0u && ImageOne() == 1.0f) {
    lanes::Rows m = start;
    for (const Turn& turn : turns) m = TurnTimesFinite(turn, m);
    if (lanes::AllFinite(m)) return m;
  }
  lanes::Rows m = start;
  for (const Turn& turn : turns) m = lanes::Multiply(RowsOf(RotationMatrix(turn)), m);
  return m;
}

// The turns before the current matrix, loaded once and stored once.
void RotatePreZYX(const Turn (&turns)[3]) {
  uint8_t* current = rex::GuestPtr<uint8_t>(Current());
  lanes::StoreMatrixRecord(current, TurnedZYX(turns, lanes::LoadMatrixRecord(current)));
}

void RotatePost(Axis axis, float angle) {
  StoreMatrix(Current(), Multiply(LoadMatrix(Current()), RotationMatrix(axis, angle)));
}

using lanes::LocalOffset;
using lanes::MovedTranslation;
using lanes::WithW;

// The local offset p over the current matrix's rows.
__m128 LocalOffset(__m128 p) { return LocalOffset(p, lanes::LoadMatrixRecord(rex::GuestPtr<uint8_t>(Current()))); }

void MoveTranslation(float x, float y, float z, bool subtract) {
  uint8_t* current = rex::GuestPtr<uint8_t>(Current());
  const __m128 row3 = MovedTranslation(lanes::LoadMatrixRecord(current), _mm_setr_ps(x, y, z, 0.0f), subtract);
  lanes::StoreRecord4(current + 48, row3);
}

// The inverse of a rigid transform: the 3x3 part transposed (column 3 of
// rows 0 to 2 kept), and with t the translation negated (its w kept), row 3
// element j = t.x * a[j][0] in single precision with t.y * a[j][1] and
// t.z * a[j][2] fused in, and w = t.w with t.x * a[0][3], t.y * a[1][3] and
// t.z * a[2][3] fused in. The columns are formed four elements at a time.
lanes::Rows InvertedOrtho(const lanes::Rows& a) {
  const __m128 t = WithW(_mm_xor_ps(a.row[3], _mm_set1_ps(-0.0f)), a.row[3]);
  __m128 column0 = a.row[0], column1 = a.row[1], column2 = a.row[2], column3 = t;
  _MM_TRANSPOSE4_PS(column0, column1, column2, column3);
  const __m128 tx = lanes::Splat<0>(t), ty = lanes::Splat<1>(t), tz = lanes::Splat<2>(t);
  const __m128 row3 = lanes::Fused(tz, column2, lanes::Fused(ty, column1, _mm_mul_ps(tx, column0)));
  // column3 holds a[0][3], a[1][3], a[2][3] and t.w.
  float w_parts[4];
  _mm_storeu_ps(w_parts, column3);
  float w = Fma(_mm_cvtss_f32(tx), w_parts[0], w_parts[3]);
  w = Fma(_mm_cvtss_f32(ty), w_parts[1], w);
  w = Fma(_mm_cvtss_f32(tz), w_parts[2], w);
  return {{WithW(column0, a.row[0]), WithW(column1, a.row[1]), WithW(column2, a.row[2]), WithW(row3, _mm_set1_ps(w))}};
}

// Each of rows 0 to 2 scaled to unit length as VecNormalize does (its
// squared length summed y, x, z with the last two steps fused, the factor one
// over the root, a row of length 0 left alone), the three at once.
lanes::Rows Orthonormalized(const lanes::Rows& m) {
  __m128 x = m.row[0], y = m.row[1], z = m.row[2], w = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(x, y, z, w);
  const __m128 squared = lanes::Fused(z, z, lanes::Fused(x, x, _mm_mul_ps(y, y)));
  const __m128 length = _mm_sqrt_ps(squared);
  const __m128 factor = _mm_div_ps(_mm_set1_ps(ImageOne()), length);
  const int zero_lengths = _mm_movemask_ps(_mm_cmpeq_ps(length, _mm_set1_ps(ImageZero())));
  const __m128 factors[3] = {lanes::Splat<0>(factor), lanes::Splat<1>(factor), lanes::Splat<2>(factor)};
  lanes::Rows out = m;
  for (int row = 0; row < 3; ++row) {
    if ((zero_lengths & (1 << row)) != 0) continue;
    out.row[row] = WithW(_mm_mul_ps(m.row[row], factors[row]), m.row[row]);
  }
  return out;
}

void ScaleRows(float x, float y, float z) {
  StoreMatrix(Current(), qvr1::core::MatrixScaled(LoadMatrix(Current()), x, y, z));
}

}  // namespace

void MatrixMultiply(uint32_t a, uint32_t b, uint32_t out) {
  qvr1::core::MultiplyMatrixRecords(rex::GuestPtr(a), rex::GuestPtr(b), rex::GuestPtr(out));
}
REX_FUNC(MatrixMultiply);

void MatrixMultiplyTo(uint32_t out, uint32_t m1, uint32_t m2) { MatrixMultiply(m2, m1, out); }
REX_FUNC(MatrixMultiplyTo);

void MatrixPreMultiply(uint32_t m) { MatrixPreMultiplyTo(Current(), m, Current()); }
REX_FUNC(MatrixPreMultiply);

void MatrixPreMultiplyTo(uint32_t out, uint32_t m, uint32_t b) {
  // m's element 15 counts as the one. It is mostly the one already, and left
  // unwritten then: the product reads m straight after, and a read through a
  // 4-byte store just made waits for the store to reach the cache.
  rex::be<float>& last = rex::GuestPtr<Matrix44>(m)->m[15];
  const float one = ImageOne();
  if (std::bit_cast<uint32_t>(static_cast<float>(last)) != std::bit_cast<uint32_t>(one)) last = one;
  MatrixMultiply(m, b, out);
}

void MatrixPostMultiply(uint32_t m) { MatrixMultiply(Current(), m, Current()); }
REX_FUNC(MatrixPostMultiply);

void MatrixMultiplyRotTrans(uint32_t m, uint32_t offset) {
  const Float4 origin = LoadVec(gVecOrigin.address());
  const float origin_row[4] = {origin.x, origin.y, origin.z, origin.w};
  Float16 current = LoadMatrix(Current());
  Float16 rotation = LoadMatrix(m);
  const Float4 translation = LoadVec(Row(Current(), 3));
  for (int j = 0; j < 4; ++j) current.m[12 + j] = rotation.m[12 + j] = origin_row[j];
  const Float16 product = Multiply(rotation, current);
  Float16 result = product;
  float row3[4] = {translation.x, translation.y, translation.z, translation.w};
  if (offset != 0) {
    for (int k = 0; k < 3; ++k) {
      const float factor = rex::Load<float>(offset + static_cast<uint32_t>(k) * 4);
      for (int j = 0; j < 4; ++j) row3[j] = row3[j] + factor * current.m[4 * k + j];
    }
  }
  for (int j = 0; j < 4; ++j) result.m[12 + j] = row3[j];
  StoreMatrix(Current(), result);
}
REX_FUNC(MatrixMultiplyRotTrans);

void MatrixInvertOrtho(uint32_t m) {
  uint8_t* target = rex::GuestPtr<uint8_t>(qvr1::core::MatrixOrCurrent(m));
  lanes::StoreMatrixRecord(target, InvertedOrtho(lanes::LoadMatrixRecord(target)));
}
REX_FUNC(MatrixInvertOrtho);

void MatrixRotateX(float angle) { RotatePre(Axis::kX, angle); }
REX_FUNC(MatrixRotateX);

void MatrixRotateY(float angle) { RotatePre(Axis::kY, angle); }
REX_FUNC(MatrixRotateY);

void MatrixRotateZ(float angle) { RotatePre(Axis::kZ, angle); }
REX_FUNC(MatrixRotateZ);

void MatrixRotateXYZ(float x, float y, float z) {
  RotatePreZYX({TurnBy(Axis::kZ, z), TurnBy(Axis::kY, y), TurnBy(Axis::kX, x)});
}
REX_FUNC(MatrixRotateXYZ);

void MatrixRotateXYZV(uint32_t angles) {
  const Float4 a = LoadVec(angles);
  MatrixRotateXYZ(a.x, a.y, a.z);
}
REX_FUNC(MatrixRotateXYZV);

void MatrixRotateYPost(float angle) { RotatePost(Axis::kY, angle); }
REX_FUNC(MatrixRotateYPost);

void MatrixRotateZPost(float angle) { RotatePost(Axis::kZ, angle); }
REX_FUNC(MatrixRotateZPost);

void MatrixLoadRotateX(float angle) { StoreMatrix(Current(), RotationMatrix(Axis::kX, angle)); }
REX_FUNC(MatrixLoadRotateX);

void MatrixLoadRotateY(float angle) { StoreMatrix(Current(), RotationMatrix(Axis::kY, angle)); }
REX_FUNC(MatrixLoadRotateY);

void MatrixLoadRotateZ(float angle) { StoreMatrix(Current(), RotationMatrix(Axis::kZ, angle)); }
REX_FUNC(MatrixLoadRotateZ);

void MatrixTranslate(uint32_t v) {
  const Float4 d = LoadVec(v);
  MoveTranslation(d.x, d.y, d.z, false);
}
REX_FUNC(MatrixTranslate);

void MatrixTranslateXYZ(float x, float y, float z) { MoveTranslation(x, y, z, false); }
REX_FUNC(MatrixTranslateXYZ);

void MatrixTranslateNeg(uint32_t v) {
  const Float4 d = LoadVec(v);
  MoveTranslation(d.x, d.y, d.z, true);
}
REX_FUNC(MatrixTranslateNeg);

void MatrixSetTranslation(uint32_t v) { VecCopy(Row(Current(), 3), v); }
REX_FUNC(MatrixSetTranslation);

void MatrixSetTranslationXYZ(float x, float y, float z) {
  qvr1::core::StoreVec(Row(Current(), 3), {x, y, z, ImageOne()});
}
REX_FUNC(MatrixSetTranslationXYZ);

void MatrixGetTranslation(uint32_t out) { VecCopy(out, Row(Current(), 3)); }
REX_FUNC(MatrixGetTranslation);

void MatrixScale(uint32_t v) {
  const Float4 s = LoadVec(v);
  ScaleRows(s.x, s.y, s.z);
}
REX_FUNC(MatrixScale);

void MatrixScaleXYZ(float x, float y, float z) { ScaleRows(x, y, z); }
REX_FUNC(MatrixScaleXYZ);

void MatrixScaleYFixed() {
  const float f = qvr1::core::kFixedYFactor;
  Vec4MulXYZW(Row(Current(), 1), f, f, f, f);
}
REX_FUNC(MatrixScaleYFixed);

void MatrixTransformPoint(uint32_t out, uint32_t in) {
  qvr1::core::TransformPointRecord(rex::GuestPtr(Current()), rex::GuestPtr(in), rex::GuestPtr(out));
}
REX_FUNC(MatrixTransformPoint);

void MatrixTransformVector(uint32_t out, uint32_t in) {
  const __m128 p = lanes::LoadRecord4(rex::GuestPtr<uint8_t>(in));
  lanes::StoreRecord4(rex::GuestPtr<uint8_t>(out), WithW(LocalOffset(p), p));
}
REX_FUNC(MatrixTransformVector);

void MatrixOrthonormalize(uint32_t m) {
  uint8_t* matrix = rex::GuestPtr<uint8_t>(qvr1::core::MatrixOrCurrent(m));
  lanes::StoreMatrixRecord(matrix, Orthonormalized(lanes::LoadMatrixRecord(matrix)));
}
REX_FUNC(MatrixOrthonormalize);

Float16 qvr1::core::MatrixTurnedXYZ(const Float16& m, const qvr1::gf::SinCos& x, const qvr1::gf::SinCos& y,
                                    const qvr1::gf::SinCos& z) {
  return MatrixOfRows(
      TurnedZYX({Turn{Axis::kZ, z.s, z.c}, Turn{Axis::kY, y.s, y.c}, Turn{Axis::kX, x.s, x.c}}, RowsOf(m)));
}

Float16 qvr1::core::MatrixInvertedOrtho(const Float16& m) { return MatrixOfRows(InvertedOrtho(RowsOf(m))); }

Float16 qvr1::core::MatrixOrthonormalized(const Float16& m) { return MatrixOfRows(Orthonormalized(RowsOf(m))); }

Float16 qvr1::core::MatrixScaled(const Float16& m, float x, float y, float z) {
  Float16 c = m;
  const float factor[3] = {x, y, z};
  for (int row = 0; row < 3; ++row) {
    for (int j = 0; j < 3; ++j) c.m[4 * row + j] = c.m[4 * row + j] * factor[row];
  }
  return c;
}

Float4 qvr1::core::MatrixTimesVector(const Float16& m, const Float4& v) {
  const __m128 p = _mm_loadu_ps(&v.x);
  Float4 out;
  _mm_storeu_ps(&out.x, WithW(LocalOffset(p, RowsOf(m)), p));
  return out;
}
