// Guest vector and matrix records in SSE registers: one byte-swapping load or
// store per four floats, and the products, point transform and interpolation
// computed lane-wise with exactly the roundings of the scalar definitions.
//
// Each lane operation is the scalar operation it replaces: a single-precision
// product or sum is rounded to single, and a fused step widens its operands to
// double, multiplies (exactly) and adds in double, and rounds the sum to
// single. Negation flips the sign bit. The builds differ only in how many
// lanes one instruction covers: the AVX builds take four double lanes at once,
// and the AVX2/FMA build two matrix rows per register and forms the
// double-precision product and sum with one fused instruction, which rounds
// once just as the separate exact product and rounded sum do. All builds give
// identical bits.
//
// A single-precision hardware fused multiply-add is not used: it rounds the
// exact p * q + r to single once, while the definition rounds to double first;
// the two differ when the exact sum lies within half a double unit of a point
// halfway between two singles (for example p = 1 + 2^-23, q = (1 - 2^-23) * 2^-24,
// r = 1 + 2^-23 gives 0x3F800001 fused in single and 0x3F800002 by definition).
//
// This header is compiled with and without AVX (record_kernels_*.cc), so
// everything in it has internal linkage: the linker must never pick a copy
// built for AVX where the baseline one was meant.
#pragma once

#if !defined(__SSE2__)
#error "the guest record lanes need SSE2 (every x86-64 host has it)"
#endif

#include <immintrin.h>

#include <cstdint>

namespace qvr1::core::lanes {
namespace {

#if defined(__SSSE3__)
// The byte shuffle that reverses each 32-bit lane.
inline __m128i ByteSwapMask() { return _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12); }
#endif

// Reverses the bytes of each 32-bit lane.
inline __m128 ByteSwapped(__m128 value) {
  __m128i bits = _mm_castps_si128(value);
#if defined(__SSSE3__)
  bits = _mm_shuffle_epi8(bits, ByteSwapMask());
#else
  bits = _mm_or_si128(_mm_slli_epi16(bits, 8), _mm_srli_epi16(bits, 8));
  bits = _mm_shufflehi_epi16(_mm_shufflelo_epi16(bits, 0xB1), 0xB1);
#endif
  return _mm_castsi128_ps(bits);
}

// Four consecutive big-endian floats of a guest record (host address).
inline __m128 LoadRecord4(const uint8_t* source) {
  return ByteSwapped(_mm_loadu_ps(reinterpret_cast<const float*>(source)));
}

inline void StoreRecord4(uint8_t* target, __m128 value) {
  _mm_storeu_ps(reinterpret_cast<float*>(target), ByteSwapped(value));
}

// A 4x4 matrix record as four row registers.
struct Rows {
  __m128 row[4];
};

inline Rows LoadMatrixRecord(const uint8_t* source) {
  return {{LoadRecord4(source), LoadRecord4(source + 16), LoadRecord4(source + 32), LoadRecord4(source + 48)}};
}

inline void StoreMatrixRecord(uint8_t* target, const Rows& value) {
  for (int row = 0; row < 4; ++row) StoreRecord4(target + 16 * row, value.row[row]);
}

// A host matrix (16 floats, row-major) as four row registers, and back.
inline Rows LoadRows(const float* m) {
  return {{_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)}};
}

inline void StoreRows(float* m, const Rows& value) {
  for (int row = 0; row < 4; ++row) _mm_storeu_ps(m + 4 * row, value.row[row]);
}

// Element k of v in every lane.
template <int k>
inline __m128 Splat(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(k, k, k, k));
}

#if defined(__AVX2__) && defined(__FMA__)
#define QVR1_LANES_FUSED_DOUBLE 1
#endif

// p * q + r per lane, formed in double precision and rounded once, then to single.
inline __m128 Fused(__m128 p, __m128 q, __m128 r) {
#if defined(QVR1_LANES_FUSED_DOUBLE)
  return _mm256_cvtpd_ps(_mm256_fmadd_pd(_mm256_cvtps_pd(p), _mm256_cvtps_pd(q), _mm256_cvtps_pd(r)));
#elif defined(__AVX__)
  return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(p), _mm256_cvtps_pd(q)), _mm256_cvtps_pd(r)));
#else
  const auto low_pair = [](__m128 a, __m128 b, __m128 c) {
    return _mm_cvtpd_ps(_mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(a), _mm_cvtps_pd(b)), _mm_cvtps_pd(c)));
  };
  const __m128 low = low_pair(p, q, r);
  const __m128 high = low_pair(_mm_movehl_ps(p, p), _mm_movehl_ps(q, q), _mm_movehl_ps(r, r));
  return _mm_movelh_ps(low, high);
#endif
}

// Elements 0 to 2 of xyz and element 3 of w.
inline __m128 WithW(__m128 xyz, __m128 w) {
  const __m128 mask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  return _mm_or_ps(_mm_and_ps(mask, xyz), _mm_andnot_ps(mask, w));
}

// x * r0 (rounded to single), then y * r1 and z * r2 fused in, over the
// elements of rows r0 to r2 of c; element 3 is of no use.
inline __m128 LocalOffset(__m128 p, const Rows& c) {
  const __m128 sum = _mm_mul_ps(Splat<0>(p), c.row[0]);
  return Fused(Splat<2>(p), c.row[2], Fused(Splat<1>(p), c.row[1], sum));
}

// Row 3 of c moved by the local offset p (w kept).
inline __m128 MovedTranslation(const Rows& c, __m128 p, bool subtract) {
  const __m128 d = LocalOffset(p, c);
  const __m128 t = c.row[3];
  return WithW(subtract ? _mm_sub_ps(t, d) : _mm_add_ps(t, d), t);
}

// The dot product of b and a summed as z, then w, y and x fused in: the z
// product rounded to single, then each other product (exact in double) added
// in double and the sum rounded to single.
inline float FusedDot(__m128 b, __m128 a) {
#if defined(__AVX__)
  const __m256d products = _mm256_mul_pd(_mm256_cvtps_pd(b), _mm256_cvtps_pd(a));
  const __m128d xy = _mm256_castpd256_pd128(products);
  const __m128d zw = _mm256_extractf128_pd(products, 1);
#else
  const __m128d xy = _mm_mul_pd(_mm_cvtps_pd(b), _mm_cvtps_pd(a));
  const __m128d zw = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(b, b)), _mm_cvtps_pd(_mm_movehl_ps(a, a)));
#endif
  const auto add_rounded = [](__m128d product, __m128 sum) {
    return _mm_cvtsd_ss(sum, _mm_add_sd(product, _mm_cvtss_sd(product, sum)));
  };
  __m128 sum = _mm_cvtsd_ss(_mm_setzero_ps(), zw);
  sum = add_rounded(_mm_unpackhi_pd(zw, zw), sum);
  sum = add_rounded(_mm_unpackhi_pd(xy, xy), sum);
  return _mm_cvtss_f32(add_rounded(xy, sum));
}

// One row of a x b: starts at +0 and adds row k of b scaled by a[k] for
// k = 0..3, every product and every partial sum rounded to single.
inline __m128 RowTimes(__m128 a, const Rows& b) {
  __m128 sum = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(Splat<0>(a), b.row[0]));
  sum = _mm_add_ps(sum, _mm_mul_ps(Splat<1>(a), b.row[1]));
  sum = _mm_add_ps(sum, _mm_mul_ps(Splat<2>(a), b.row[2]));
  return _mm_add_ps(sum, _mm_mul_ps(Splat<3>(a), b.row[3]));
}

inline Rows Multiply(const Rows& a, const Rows& b) {
  return {{RowTimes(a.row[0], b), RowTimes(a.row[1], b), RowTimes(a.row[2], b), RowTimes(a.row[3], b)}};
}

#if defined(__AVX2__)
// Eight consecutive big-endian floats (two matrix rows) in one register, read
// as two 16-byte halves: the records are mostly written just before by 16-byte
// stores, which a single 32-byte load spanning two of them cannot take
// forwarded (it waits for both stores to reach the cache).
inline __m256 LoadRecord8(const uint8_t* source) {
  const __m256i bits =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source))),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16)), 1);
  return _mm256_castsi256_ps(_mm256_shuffle_epi8(bits, _mm256_broadcastsi128_si256(ByteSwapMask())));
}

// Four big-endian floats in both halves of one register.
inline __m256 LoadRecord4Twice(const uint8_t* source) {
  return _mm256_castsi256_ps(
      _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source))),
                          _mm256_broadcastsi128_si256(ByteSwapMask())));
}

inline void StoreRecord8(uint8_t* target, __m256 value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(target),
                      _mm256_shuffle_epi8(_mm256_castps_si256(value), _mm256_broadcastsi128_si256(ByteSwapMask())));
}

// Two rows of a x b at once (one in each half): the same sums as RowTimes.
inline __m256 TwoRowsTimes(__m256 a, const __m256 (&b)[4]) {
  __m256 sum = _mm256_add_ps(_mm256_setzero_ps(), _mm256_mul_ps(_mm256_permute_ps(a, 0x00), b[0]));
  sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_permute_ps(a, 0x55), b[1]));
  sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_permute_ps(a, 0xAA), b[2]));
  return _mm256_add_ps(sum, _mm256_mul_ps(_mm256_permute_ps(a, 0xFF), b[3]));
}
#endif

// Whether no element of the rows is an infinity or NaN (exponent bits all set).
inline bool AllFinite(const Rows& m) {
  const __m128i exponent = _mm_set1_epi32(0x7F800000);
  __m128i full = _mm_setzero_si128();
  for (const __m128& row : m.row) {
    full = _mm_or_si128(full, _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(row), exponent), exponent));
  }
  return _mm_movemask_epi8(full) == 0;
}

// Whether a rotation record has a rigid transform's layout: column 3 of rows
// 0 to 2 a zero (of either sign) and row 3 the zeros and the one of the
// identity's row 3.
inline bool RigidRotationRecord(const uint8_t* record) {
  const auto word = [&](int k) {
    uint32_t bits;
    __builtin_memcpy(&bits, record + 4 * k, sizeof bits);
    return __builtin_bswap32(bits);
  };
  constexpr uint32_t kMagnitude = 0x7FFFFFFFu;
  constexpr uint32_t kOne = 0x3F800000u;
  return ((word(3) | word(7) | word(11) | word(12) | word(13) | word(14)) & kMagnitude) == 0u && word(15) == kOne;
}

#if defined(__AVX2__)
// A walk's product in registers, two rows to a register, and one level of it:
// its rotation's rows (each in both halves), its offset (in both halves) and
// whether the rotation has a rigid transform's layout.
struct WalkRows {
  __m256 rows01;
  __m256 rows23;
};
struct WalkLevel {
  __m256 b[4];
  __m256 t;
  bool rigid;
};

inline __m256 WalkXyz() { return _mm256_castsi256_ps(_mm256_setr_epi32(-1, -1, -1, 0, -1, -1, -1, 0)); }
inline __m256 WalkWTimes(__m256 a, __m256 t) { return _mm256_mul_ps(_mm256_permute_ps(a, 0xFF), t); }
inline __m256 WalkOffsetRows(__m256 a, __m256 t) {
  return _mm256_add_ps(_mm256_and_ps(a, WalkXyz()), WalkWTimes(a, t));
}
inline __m256 WalkTimesXyz(__m256 a, const __m256 (&b)[4]) {
  __m256 sum = _mm256_mul_ps(_mm256_permute_ps(a, 0x00), b[0]);
  sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_permute_ps(a, 0x55), b[1]));
  return _mm256_add_ps(sum, _mm256_mul_ps(_mm256_permute_ps(a, 0xAA), b[2]));
}

// The identity times a level's rotation, times its offset matrix.
[[gnu::always_inline]] inline WalkRows StartWalk(const uint8_t* rotation, const uint8_t* offset) {
  const __m256 t = LoadRecord4Twice(offset);
  return {WalkOffsetRows(LoadRecord8(rotation), t), WalkOffsetRows(LoadRecord8(rotation + 32), t)};
}

[[gnu::always_inline]] inline WalkLevel LoadWalkLevel(const uint8_t* rotation, const uint8_t* offset) {
  return {{LoadRecord4Twice(rotation), LoadRecord4Twice(rotation + 16), LoadRecord4Twice(rotation + 32),
           LoadRecord4Twice(rotation + 48)},
          LoadRecord4Twice(offset),
          RigidRotationRecord(rotation)};
}

// The product so far times the level's rotation, times its offset matrix.
[[gnu::always_inline]] inline void StepWalk(WalkRows& w, const WalkLevel& level) {
  if (level.rigid) {
    w.rows01 = _mm256_add_ps(WalkTimesXyz(w.rows01, level.b), WalkWTimes(w.rows01, level.t));
    w.rows23 = _mm256_add_ps(WalkTimesXyz(w.rows23, level.b), WalkWTimes(w.rows23, level.t));
    return;
  }
  const auto times = [&](__m256 a) { return _mm256_add_ps(WalkTimesXyz(a, level.b), WalkWTimes(a, level.b[3])); };
  w.rows01 = WalkOffsetRows(times(w.rows01), level.t);
  w.rows23 = WalkOffsetRows(times(w.rows23), level.t);
}

// The product plus +0; whether every element is finite.
[[gnu::always_inline]] inline bool EndWalk(WalkRows& w) {
  const __m256 zero = _mm256_setzero_ps();
  w.rows01 = _mm256_add_ps(w.rows01, zero);
  w.rows23 = _mm256_add_ps(w.rows23, zero);
  const __m256i exponent = _mm256_set1_epi32(0x7F800000);
  const auto full = [&](__m256 rows) {
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_castps_si256(rows), exponent), exponent);
  };
  return _mm256_movemask_epi8(_mm256_or_si256(full(w.rows01), full(w.rows23))) == 0;
}

[[gnu::always_inline]] inline void StoreWalk(uint8_t* out, const WalkRows& w) {
  StoreRecord8(out, w.rows01);
  StoreRecord8(out + 32, w.rows23);
}
#else
// A walk's product in registers, and one level of it: its rotation's rows,
// its offset and whether the rotation has a rigid transform's layout.
struct WalkRows {
  Rows m;
};
struct WalkLevel {
  Rows b;
  __m128 t;
  bool rigid;
};

inline __m128 WalkOffsetRow(__m128 a, __m128 t) {
  const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  return _mm_add_ps(_mm_and_ps(a, xyz), _mm_mul_ps(Splat<3>(a), t));
}
inline __m128 WalkTimesXyz(__m128 a, const Rows& b) {
  __m128 sum = _mm_mul_ps(Splat<0>(a), b.row[0]);
  sum = _mm_add_ps(sum, _mm_mul_ps(Splat<1>(a), b.row[1]));
  return _mm_add_ps(sum, _mm_mul_ps(Splat<2>(a), b.row[2]));
}

// The identity times a level's rotation, times its offset matrix.
[[gnu::always_inline]] inline WalkRows StartWalk(const uint8_t* rotation, const uint8_t* offset) {
  WalkRows w{LoadMatrixRecord(rotation)};
  const __m128 t = LoadRecord4(offset);
  for (__m128& row : w.m.row) row = WalkOffsetRow(row, t);
  return w;
}

[[gnu::always_inline]] inline WalkLevel LoadWalkLevel(const uint8_t* rotation, const uint8_t* offset) {
  return {LoadMatrixRecord(rotation), LoadRecord4(offset), RigidRotationRecord(rotation)};
}

// The product so far times the level's rotation, times its offset matrix.
[[gnu::always_inline]] inline void StepWalk(WalkRows& w, const WalkLevel& level) {
  for (__m128& row : w.m.row) {
    if (level.rigid) {
      row = _mm_add_ps(WalkTimesXyz(row, level.b), _mm_mul_ps(Splat<3>(row), level.t));
    } else {
      row = WalkOffsetRow(_mm_add_ps(WalkTimesXyz(row, level.b), _mm_mul_ps(Splat<3>(row), level.b.row[3])), level.t);
    }
  }
}

// The product plus +0; whether every element is finite.
[[gnu::always_inline]] inline bool EndWalk(WalkRows& w) {
  for (__m128& row : w.m.row) row = _mm_add_ps(row, _mm_setzero_ps());
  return AllFinite(w.m);
}

[[gnu::always_inline]] inline void StoreWalk(uint8_t* out, const WalkRows& w) { StoreMatrixRecord(out, w.m); }
#endif

// The product of a walk of count >= 1 levels: the identity times rotation
// record 0, times the offset matrix of offset record 0 (the identity with
// the offset as row 3), times rotation record 1, and so on, with the
// roundings of MultiplyRecords at every step.
//
// The walk keeps each element equal in value to the full products' (only
// the sign of a zero may differ) and adds +0 at the end, which gives every
// bit of the full products: for finite values a product or sum of equal
// values is equal, and the full products' every element is a sum that
// started at +0 and is never -0. So the terms that are zeros are left out:
// the products by the identity's and the offset matrices' ones and zeros (a
// row a times the offset matrix is a + a.w * t, its w lane a.w * t.w), and
// for a rotation record of a rigid transform's layout (RigidRotationRecord)
// the products by its column 3 and row 3 (a row a times it is the sum of
// a.x, a.y and a.z times its rows 0 to 2, each rounded in that order, with w
// a zero, and a.w kept for the offset after it). A value that is not finite
// stays not finite through every later step (an infinity or NaN in a lane
// reaches every lane of the next row product or offset), so a finite result
// shows the shortcuts held throughout; otherwise out is left alone and false
// returned, and the caller forms the full products.
inline bool WalkProductRecords(const uint8_t* const* rotations, const uint8_t* const* offsets, int count,
                               uint8_t* out) {
  WalkRows w = StartWalk(rotations[0], offsets[0]);
  for (int k = 1; k < count; ++k) StepWalk(w, LoadWalkLevel(rotations[k], offsets[k]));
  if (!EndWalk(w)) return false;
  StoreWalk(out, w);
  return true;
}

// The walks of a node and of its child at once, over count >= 2 levels:
// level 0 is the child's own, levels 1 on the node's walk. out takes the
// node's product (levels 1 on) and child_out the child's (levels 0 on), each
// with the bits WalkProductRecords gives it; the two share every level's
// loads and layout test. False, both left alone, when either is not finite.
inline bool WalkProductRecordsWithChild(const uint8_t* const* rotations, const uint8_t* const* offsets, int count,
                                        uint8_t* out, uint8_t* child_out) {
  WalkRows child = StartWalk(rotations[0], offsets[0]);
  WalkRows node = StartWalk(rotations[1], offsets[1]);
  StepWalk(child, LoadWalkLevel(rotations[1], offsets[1]));
  for (int k = 2; k < count; ++k) {
    const WalkLevel level = LoadWalkLevel(rotations[k], offsets[k]);
    StepWalk(child, level);
    StepWalk(node, level);
  }
  const bool child_finite = EndWalk(child);
  if (!EndWalk(node) || !child_finite) return false;
  StoreWalk(out, node);
  StoreWalk(child_out, child);
  return true;
}

// The product of two matrix records stored as a record; every input is
// loaded before the output is stored, so out may be an input.
inline void MultiplyRecords(const uint8_t* a, const uint8_t* b, uint8_t* out) {
#if defined(__AVX2__)
  const __m256 b_twice[4] = {LoadRecord4Twice(b), LoadRecord4Twice(b + 16), LoadRecord4Twice(b + 32),
                             LoadRecord4Twice(b + 48)};
  const __m256 rows01 = TwoRowsTimes(LoadRecord8(a), b_twice);
  const __m256 rows23 = TwoRowsTimes(LoadRecord8(a + 32), b_twice);
  StoreRecord8(out, rows01);
  StoreRecord8(out + 32, rows23);
#else
  StoreMatrixRecord(out, Multiply(LoadMatrixRecord(a), LoadMatrixRecord(b)));
#endif
}

// The point p (w ignored) through m: row 3 plus p.x * row 0, then p.y * row 1,
// then p.z * row 2, each a fused step.
inline __m128 TransformPoint(__m128 p, const Rows& m) {
#if defined(QVR1_LANES_FUSED_DOUBLE)
  // The point and the rows are widened once; only the running sum goes back
  // to single (and out again) between the steps.
  const __m256d point = _mm256_cvtps_pd(p);
  const auto step = [&](int row, __m256d element, __m256d sum) {
    return _mm256_fmadd_pd(element, _mm256_cvtps_pd(m.row[row]), sum);
  };
  const auto rounded = [](__m256d sum) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(sum)); };
  __m256d sum = step(0, _mm256_permute4x64_pd(point, 0x00), _mm256_cvtps_pd(m.row[3]));
  sum = step(1, _mm256_permute4x64_pd(point, 0x55), rounded(sum));
  return _mm256_cvtpd_ps(step(2, _mm256_permute4x64_pd(point, 0xAA), rounded(sum)));
#else
  __m128 sum = Fused(Splat<0>(p), m.row[0], m.row[3]);
  sum = Fused(Splat<1>(p), m.row[1], sum);
  return Fused(Splat<2>(p), m.row[2], sum);
#endif
}

// p * q + r of singles formed in double precision and rounded once, then to single.
inline float FusedSingle(float p, float q, float r) {
  return static_cast<float>(static_cast<double>(p) * static_cast<double>(q) + static_cast<double>(r));
}

// The rotation of the quaternion q (x, y, z, w) with row3 as its row 3: with
// s = scale / |q|^2 (|q|^2 summed y, x, z, then w, the last three fused in; s
// the zero at length 0), xs = x * s, xx = x * xs, xy = x * ys, wx = xs * w and
// so on, rows 0 to 2 are one - (yy + zz), xy + wz, xz - wy; xy - wz,
// one - (xx + zz), yz + wx; xz + wy, yz - wx, one - (xx + yy), each with the
// zero as element 3.
inline Rows QuatRotation(__m128 q, __m128 row3, float scale, float zero, float one) {
  float e[4];
  _mm_storeu_ps(e, q);
  const float x = e[0], y = e[1], z = e[2], w = e[3];
  const float n = FusedSingle(w, w, FusedSingle(z, z, FusedSingle(x, x, y * y)));
  const float s = n > zero ? scale / n : zero;
  const float xs = x * s, ys = y * s, zs = z * s;
  const float xx = x * xs, yy = y * ys, zz = z * zs;
  const float xy = x * ys, xz = x * zs, yz = y * zs;
  const float wx = xs * w, wy = ys * w, wz = zs * w;
  return {{_mm_setr_ps(one - (yy + zz), xy + wz, xz - wy, zero), _mm_setr_ps(xy - wz, one - (xx + zz), yz + wx, zero),
           _mm_setr_ps(xz + wy, yz - wx, one - (xx + yy), zero), row3}};
}

// The product r x c as the quaternion turns form it, r's element 15 counting
// as 1: rows 0 to 2 r[i][0] times row 0 in single precision, then rows 1 to
// 3 fused in; row 3 (with_row3) row 3 plus r[3][0] to r[3][2] times rows 0 to
// 2, each fused in, else c's row 3. While r's column 3 holds zeros, the last
// fused step of rows 0 to 2 (the one by c's row 3) is taken as a
// single-precision product and sum: the product is a zero or a NaN, whose sum
// with a single needs no rounding, so rounding to double first changes
// nothing.
inline Rows TurnedBy(const Rows& c, const Rows& r, bool with_row3) {
  const __m128i column3 =
      _mm_or_si128(_mm_or_si128(_mm_castps_si128(r.row[0]), _mm_castps_si128(r.row[1])), _mm_castps_si128(r.row[2]));
  const bool zero_column =
      (static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(column3, 0xFF))) & 0x7FFFFFFFu) == 0u;
  Rows out = c;
  for (int i = 0; i < 3; ++i) {
    const __m128 a = r.row[i];
    __m128 sum = _mm_mul_ps(Splat<0>(a), c.row[0]);
    sum = Fused(Splat<1>(a), c.row[1], sum);
    sum = Fused(Splat<2>(a), c.row[2], sum);
    const __m128 last = Splat<3>(a);
    out.row[i] = zero_column ? _mm_add_ps(_mm_mul_ps(last, c.row[3]), sum) : Fused(last, c.row[3], sum);
  }
  if (with_row3) {
    const __m128 a = r.row[3];
    __m128 sum = Fused(Splat<0>(a), c.row[0], c.row[3]);
    sum = Fused(Splat<1>(a), c.row[1], sum);
    out.row[3] = Fused(Splat<2>(a), c.row[2], sum);
  }
  return out;
}

// The direction t through the rotation of the quaternion q and through the
// rotation record r, each in the frame m moved to the local offset p: t
// through (q's rotation, as QuatRotation forms it with the scale, zero and
// one given, turning the moved frame as TurnedBy does) minus t through (r
// times the moved frame, its rows as RowTimes forms them), each taken as
// LocalOffset; w that of t. Row 3 of r is of no use.
inline __m128 TwoTurnsDifference(const Rows& m, __m128 p, __m128 q, const Rows& r, __m128 t, float scale, float zero,
                                 float one) {
  Rows moved = m;
  moved.row[3] = MovedTranslation(m, p, false);
  const Rows reference = QuatRotation(q, _mm_setr_ps(zero, zero, zero, one), scale, zero, one);
  const __m128 a = LocalOffset(t, TurnedBy(moved, reference, false));
  const Rows turned{{RowTimes(r.row[0], moved), RowTimes(r.row[1], moved), RowTimes(r.row[2], moved), moved.row[3]}};
  const __m128 b = LocalOffset(t, turned);
  return WithW(_mm_sub_ps(a, b), t);
}

// Whether the dot product of b and a as FusedDot rounds it is below a zero of
// either sign, decided from a plain single-precision sum where that sum is far
// enough from zero: -1 below, +1 above, 0 when too near to tell. The sum of the
// products rounded to single, (x + z) + (y + w), and FusedDot's chain each lie
// within 4 units in the last place of the sum of the products' magnitudes of
// the exact dot product (plus a few times the smallest subnormal where products
// underflow), so together within 7 such units; a sum beyond 16 of them (2^-20
// of the computed magnitudes, which are within 3 units of the exact ones) and
// beyond 2^-120 has the chain's sign, and the chain is not zero. Infinite and
// NaN products give an infinite or NaN margin or sum, and 0.
inline int SureDotSign(__m128 b, __m128 a) {
  const __m128 sign_bit = _mm_set1_ps(-0.0f);
  const __m128 products = _mm_mul_ps(b, a);
  const __m128 magnitudes = _mm_andnot_ps(sign_bit, products);
  // Lanes 0 and 1: the products' sum and the magnitudes' sum.
  __m128 sums = _mm_add_ps(_mm_unpacklo_ps(products, magnitudes), _mm_unpackhi_ps(products, magnitudes));
  sums = _mm_add_ps(sums, _mm_movehl_ps(sums, sums));
  const __m128 margin =
      _mm_add_ss(_mm_mul_ss(_mm_shuffle_ps(sums, sums, 1), _mm_set_ss(0x1p-20f)), _mm_set_ss(0x1p-120f));
  if (!_mm_comigt_ss(_mm_andnot_ps(sign_bit, sums), margin)) return 0;
  return (_mm_movemask_ps(sums) & 1) != 0 ? -1 : 1;
}

// Whether the dot product of b and a, as FusedDot rounds it, is below zero.
inline bool FusedDotBelow(__m128 b, __m128 a, float zero) {
  if (zero == 0.0f) {
    const int sign = SureDotSign(b, a);
    if (sign != 0) return sign < 0;
  }
  return FusedDot(b, a) < zero;
}

// The blend (1 - t) * a + t * b', where b' is b negated when the dot product
// of b and a (z product first, then w, y and x fused in) is below zero; each
// component is u * a + (b' * t) with u = one - t, a fused step.
inline __m128 NlerpBlend(__m128 a, __m128 b, float t, float zero, float one) {
  if (FusedDotBelow(b, a, zero)) b = _mm_xor_ps(b, _mm_set1_ps(-0.0f));
  const __m128 times = _mm_set1_ps(t);
  return Fused(_mm_set1_ps(one - t), a, _mm_mul_ps(b, times));
}

}  // namespace
}  // namespace qvr1::core::lanes

#undef QVR1_LANES_FUSED_DOUBLE
