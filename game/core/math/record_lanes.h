// Guest vector and matrix records in SSE registers: one byte-swapping load or
// store per four floats, and the products, point transform and interpolation
// computed lane-wise with exactly the roundings of the scalar definitions.
//
// Each lane operation is the scalar operation it replaces: a single-precision
// product or sum is rounded to single, and a fused step widens its operands to
// double, multiplies (exactly) and adds in double, and rounds the sum to
// single. Negation flips the sign bit. Nothing here depends on the instruction
// set beyond the byte shuffle and the width of the double lanes, so the
// baseline and the AVX builds of these routines give identical bits.
//
// This header is compiled both with and without AVX (record_kernels_*.cc), so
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

// Reverses the bytes of each 32-bit lane.
inline __m128 ByteSwapped(__m128 value) {
  __m128i bits = _mm_castps_si128(value);
#if defined(__SSSE3__)
  bits = _mm_shuffle_epi8(bits, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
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

// Element k of v in every lane.
template <int k>
inline __m128 Splat(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(k, k, k, k));
}

// p * q + r per lane, formed in double precision and rounded once, then to single.
inline __m128 Fused(__m128 p, __m128 q, __m128 r) {
#if defined(__AVX__)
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

// The dot product of b and a summed as z, then w, y and x fused in: the z
// product rounded to single, then each other product (exact in double) added
// in double and the sum rounded to single.
inline float FusedDot(__m128 b, __m128 a) {
  const __m128d xy = _mm_mul_pd(_mm_cvtps_pd(b), _mm_cvtps_pd(a));
  const __m128d zw = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(b, b)), _mm_cvtps_pd(_mm_movehl_ps(a, a)));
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

// The point p (w ignored) through m: row 3 plus p.x * row 0, then p.y * row 1,
// then p.z * row 2, each a fused step.
inline __m128 TransformPoint(__m128 p, const Rows& m) {
  __m128 sum = Fused(Splat<0>(p), m.row[0], m.row[3]);
  sum = Fused(Splat<1>(p), m.row[1], sum);
  return Fused(Splat<2>(p), m.row[2], sum);
}

// The blend (1 - t) * a + t * b', where b' is b negated when the dot product
// of b and a (z product first, then w, y and x fused in) is below zero; each
// component is u * a + (b' * t) with u = one - t, a fused step.
inline __m128 NlerpBlend(__m128 a, __m128 b, float t, float zero, float one) {
  if (FusedDot(b, a) < zero) b = _mm_xor_ps(b, _mm_set1_ps(-0.0f));
  const __m128 times = _mm_set1_ps(t);
  return Fused(_mm_set1_ps(one - t), a, _mm_mul_ps(b, times));
}

}  // namespace
}  // namespace qvr1::core::lanes
