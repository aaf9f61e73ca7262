// The block transform for hosts with AVX2 (this file is compiled with -mavx2,
// without FMA: every product is rounded before it is added, as in the
// baseline build). The block is transposed so that one pass works on all
// eight rows, or all eight columns, at once.
#include <immintrin.h>

#include <cstdint>

#include "media/vdec/idct_kernels.h"

namespace {

// Transposes eight rows of eight floats from `rows` into `columns`.
[[gnu::always_inline]] inline void IdctAvx2Transpose(const __m256 rows[8], __m256 columns[8]) {
  __m256 pairs[8];
  for (int at = 0; at < 8; at += 2) {
    pairs[at] = _mm256_unpacklo_ps(rows[at], rows[at + 1]);
    pairs[at + 1] = _mm256_unpackhi_ps(rows[at], rows[at + 1]);
  }
  __m256 quads[8];
  for (int at = 0; at < 8; at += 4) {
    quads[at] = _mm256_shuffle_ps(pairs[at], pairs[at + 2], 0x44);
    quads[at + 1] = _mm256_shuffle_ps(pairs[at], pairs[at + 2], 0xEE);
    quads[at + 2] = _mm256_shuffle_ps(pairs[at + 1], pairs[at + 3], 0x44);
    quads[at + 3] = _mm256_shuffle_ps(pairs[at + 1], pairs[at + 3], 0xEE);
  }
  for (int at = 0; at < 4; ++at) {
    columns[at] = _mm256_permute2f128_ps(quads[at], quads[at + 4], 0x20);
    columns[at + 4] = _mm256_permute2f128_ps(quads[at], quads[at + 4], 0x31);
  }
}

// Bit i set when vector i holds a bit other than zero.
[[gnu::always_inline]] inline uint32_t IdctAvx2Filled(const __m256 vectors[8]) {
  uint32_t filled = 0;
  for (int at = 0; at < 8; ++at) {
    const __m256i bits = _mm256_castps_si256(vectors[at]);
    filled |= _mm256_testz_si256(bits, bits) != 0 ? 0u : 1u << at;
  }
  return filled;
}

// One 8-point pass along the vectors: out[k] and out[7 - k] from the even sum over inputs 0, 2, 4, 6 and the odd
// sum over 1, 3, 5, 7, the terms added in that order. An input that is all zeros adds only zeros and is left out.
[[gnu::always_inline]] inline void IdctAvx2Pass(const __m256 in[8], uint32_t filled, const float* even,
                                                const float* odd, __m256 out[8]) {
  for (int k = 0; k < 4; ++k) {
    __m256 even_sum = _mm256_setzero_ps();
    __m256 odd_sum = _mm256_setzero_ps();
    for (int j = 0; j < 4; ++j) {
      if ((filled >> (2 * j) & 1) != 0) {
        even_sum = _mm256_add_ps(even_sum, _mm256_mul_ps(_mm256_set1_ps(even[4 * k + j]), in[2 * j]));
      }
      if ((filled >> (2 * j + 1) & 1) != 0) {
        odd_sum = _mm256_add_ps(odd_sum, _mm256_mul_ps(_mm256_set1_ps(odd[4 * k + j]), in[2 * j + 1]));
      }
    }
    out[k] = _mm256_add_ps(even_sum, odd_sum);
    out[7 - k] = _mm256_sub_ps(even_sum, odd_sum);
  }
}

}  // namespace

void MediaVdecIdctBlockAvx2(const float* coefficients, const float* even, const float* odd, int16_t* samples) {
  __m256 rows[8];
  for (int row = 0; row < 8; ++row) rows[row] = _mm256_loadu_ps(coefficients + 8 * row);
  const uint32_t filled_rows = IdctAvx2Filled(rows);
  if (filled_rows == 0) {
    for (int at = 0; at < 64; at += 16)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(samples + at), _mm256_setzero_si256());
    return;
  }
  // The row pass on the columns of the block, lane r holding row r.
  __m256 columns[8];
  IdctAvx2Transpose(rows, columns);
  __m256 row_results[8];
  IdctAvx2Pass(columns, IdctAvx2Filled(columns), even, odd, row_results);
  // The column pass on the rows of the row pass's results: rows of the block that held only zeros gave zeros.
  __m256 result_rows[8];
  IdctAvx2Transpose(row_results, result_rows);
  __m256 results[8];
  IdctAvx2Pass(result_rows, filled_rows, even, odd, results);
  // Below 2^22 in magnitude, adding and taking away 1.5 * 2^23 rounds to the nearest integer, ties to even, and
  // the truncation and the low 16 bits are exact lane by lane.
  const __m256 magnitude_bits = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  const __m256 limit = _mm256_set1_ps(4194304.0f);
  __m256 inside = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
  for (const __m256 result : results) {
    inside = _mm256_and_ps(inside, _mm256_cmp_ps(_mm256_and_ps(result, magnitude_bits), limit, _CMP_LT_OQ));
  }
  if (_mm256_movemask_ps(inside) != 0xFF) {
    float values[64];
    for (int row = 0; row < 8; ++row) _mm256_storeu_ps(values + 8 * row, results[row]);
    MediaVdecIdctSamples(values, samples);
    return;
  }
  const __m256 bias = _mm256_set1_ps(12582912.0f);
  for (int row = 0; row < 8; row += 2) {
    __m256i whole[2];
    for (int at = 0; at < 2; ++at) {
      const __m256i rounded = _mm256_cvttps_epi32(_mm256_sub_ps(_mm256_add_ps(results[row + at], bias), bias));
      // Sign-extended from their low 16 bits, the packing keeps those bits.
      whole[at] = _mm256_srai_epi32(_mm256_slli_epi32(rounded, 16), 16);
    }
    // The packing interleaves the rows by halves of 128 bits; the permutation puts each row back together.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(whole[0], whole[1]), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(samples + 8 * row), packed);
  }
}
