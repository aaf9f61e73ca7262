// The store and combine kernels for hosts with AVX2 (this file is compiled
// with -mavx2): four rows of a block a step, the coefficients' bytes swapped
// with one shuffle. The sums saturate and pack as in the baseline build, so
// the samples are the same.
#include <immintrin.h>

#include <cstdint>

#include "media/vdec/pixel_kernels.h"
#include "media/vdec/pixel_rows.h"
#include "rex/memory/guest_access.h"

namespace {

// Stores the 8-byte row in the low or high half of `rows` at `to`.
void CombineStoreRow(uint8_t* to, __m128i rows, bool high) {
  auto* row = reinterpret_cast<double*>(to);
  if (high) {
    _mm_storeh_pd(row, _mm_castsi128_pd(rows));
  } else {
    _mm_storel_pd(row, _mm_castsi128_pd(rows));
  }
}

// Stores rows y to y + 3 of a block, packed from two pairs of rows of 16-bit lanes: the pack works within 128-bit
// halves, leaving rows y and y + 2 in the low half, y + 1 and y + 3 in the high one.
template <typename RowAt>
[[gnu::always_inline]] inline void CombineStorePacked(RowAt row_at, uint32_t y, __m256i packed) {
  const __m128i even = _mm256_castsi256_si128(packed);
  const __m128i odd = _mm256_extracti128_si256(packed, 1);
  CombineStoreRow(row_at(y), even, false);
  CombineStoreRow(row_at(y + 1), odd, false);
  CombineStoreRow(row_at(y + 2), even, true);
  CombineStoreRow(row_at(y + 3), odd, true);
}

// Swaps the bytes of every 16-bit lane of two rows of coefficients.
__m256i CombineHostLanes(const uint8_t* rows) {
  const __m256i swap = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5, 4, 7, 6, 9,
                                        8, 11, 10, 13, 12, 15, 14);
  return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows)), swap);
}

// Writes one block four rows a step; `row_at(y)` gives row y of the picture block.
template <bool average, bool coded, typename RowAt>
[[gnu::always_inline]] inline void CombineBlock(const uint8_t* forward, const uint8_t* backward,
                                                const uint8_t* residual, RowAt row_at) {
#pragma GCC unroll 2
  for (uint32_t y = 0; y < 8; y += 4) {
    // Rows y to y + 3 of the prediction, 8 bytes each.
    __m256i prediction = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(forward + 8 * y));
    if (average) {
      prediction = _mm256_avg_epu8(prediction, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(backward + 8 * y)));
    }
    if (!coded) {
      const __m128i upper = _mm256_castsi256_si128(prediction);
      const __m128i lower = _mm256_extracti128_si256(prediction, 1);
      CombineStoreRow(row_at(y), upper, false);
      CombineStoreRow(row_at(y + 1), upper, true);
      CombineStoreRow(row_at(y + 2), lower, false);
      CombineStoreRow(row_at(y + 3), lower, true);
      continue;
    }
    const __m256i first = CombineHostLanes(residual + 16 * y);
    const __m256i second = CombineHostLanes(residual + 16 * y + 32);
    const __m256i sums_first = _mm256_adds_epi16(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(prediction)), first);
    const __m256i sums_second =
        _mm256_adds_epi16(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(prediction, 1)), second);
    CombineStorePacked(row_at, y, _mm256_packus_epi16(sums_first, sums_second));
  }
}

template <bool average>
void CombineWide(uint32_t sources_address, uint32_t target, uint32_t coded) {
  const auto& sources = *rex::GuestPtr<MediaVdecBlockSources>(sources_address);
  const uint8_t* forward = rex::GuestPtr<uint8_t>(sources.prediction_a);
  const uint8_t* backward = rex::GuestPtr<uint8_t>(sources.prediction_b);
  const uint32_t coefficients = sources.coefficients;
  for (uint32_t block = 0; block < 6; ++block) {
    const uint32_t address = rex::Load<uint32_t>(target + 4 + 8 * block);
    const int32_t pitch = rex::Load<int32_t>(target + 8 + 8 * block);
    const uint8_t* residual = rex::GuestPtr<uint8_t>(coefficients + 128 * block);
    const auto write = [&](auto row_at) {
      if (((coded << block) & 0x80000000u) != 0) {
        CombineBlock<average, true>(forward + 64 * block, backward + 64 * block, residual, row_at);
      } else {
        CombineBlock<average, false>(forward + 64 * block, backward + 64 * block, residual, row_at);
      }
    };
    MediaVdecWithRows(address, pitch, 8, write);
  }
}

// clamp(c, 0, 255) of the six blocks' coefficients.
void StoreWide(uint32_t coefficients, uint32_t target) {
  for (uint32_t block = 0; block < 6; ++block) {
    const uint8_t* residual = rex::GuestPtr<uint8_t>(coefficients + 128 * block);
    MediaVdecWithRows(
        rex::Load<uint32_t>(target + 4 + 8 * block), rex::Load<int32_t>(target + 8 + 8 * block), 8, [&](auto row_at) {
#pragma GCC unroll 2
          for (uint32_t y = 0; y < 8; y += 4) {
            CombineStorePacked(
                row_at, y,
                _mm256_packus_epi16(CombineHostLanes(residual + 16 * y), CombineHostLanes(residual + 16 * y + 32)));
          }
        });
  }
}

}  // namespace

void MediaVdecStoreAvx2(uint32_t coefficients, uint32_t target) { StoreWide(coefficients, target); }

void MediaVdecCombineAvx2(uint32_t sources, uint32_t target, uint32_t coded, bool average) {
  if (average) {
    CombineWide<true>(sources, target, coded);
  } else {
    CombineWide<false>(sources, target, coded);
  }
}
