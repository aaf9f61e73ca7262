#include "media/vdec/pixel_kernels.h"

#if !defined(__SSE2__)
#error "the video decoder's pixel kernels need SSE2 (every x86-64 host has it)"
#endif

#include <emmintrin.h>

#include <cstring>
#include <type_traits>

#include "media/vdec/idct_kernels.h"
#include "media/vdec/pixel_rows.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

__m128i PixelLoad8(const uint8_t* from) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)); }
void PixelStore8(uint8_t* to, __m128i samples) { _mm_storel_epi64(reinterpret_cast<__m128i*>(to), samples); }

// The `size` samples of a source row (8 in the low half of a vector, or 16), each averaged with the one to its
// right when `half_x`: (a + b + 1) >> 1.
template <uint32_t size, bool half_x>
__m128i PixelRow(const uint8_t* row) {
  const auto load = [](const uint8_t* from) {
    return size == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)) : PixelLoad8(from);
  };
  return half_x ? _mm_avg_epu8(load(row), load(row + 1)) : load(row);
}

// a + b of every sample of a source row and the one to its right, as 16-bit lanes: the low eight samples, and
// the high eight of a 16-sample row.
struct PixelPairSums {
  __m128i low;
  __m128i high;
};

template <uint32_t size>
PixelPairSums PixelRowPairSums(const uint8_t* row) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i left = PixelRow<size, false>(row);
  const __m128i right = PixelRow<size, false>(row + 1);
  PixelPairSums sums{_mm_add_epi16(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(right, zero)), zero};
  if (size == 16) sums.high = _mm_add_epi16(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(right, zero));
  return sums;
}

// (a + b + c + d + 2) >> 2 of the four sums' samples.
__m128i PixelQuarter(__m128i above, __m128i below) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(above, below), _mm_set1_epi16(2)), 2);
}

// A prediction of `size` x `size` samples, `half_x` and `half_y` selecting the interpolation. Rows are made two
// at a time: two rows of a packed block are 16 adjacent bytes.
template <uint32_t size, bool half_x, bool half_y>
void PixelInterpolate(uint32_t record_address) {
  const auto& record = *rex::GuestPtr<MediaVdecPredictRecord>(record_address);
  const uint32_t pitch = record.source_pitch;
  const uint32_t source = record.source;
  auto* destination = rex::GuestPtr<uint8_t>(record.destination);
  MediaVdecWithRows(source, static_cast<int32_t>(pitch), half_y ? size + 1 : size, [&](auto row_at) {
    // Row y of the prediction: the low 8 samples, and the high 8 of a 16-sample row in the high half.
    __m128i above = PixelRow<size, half_x>(row_at(0));
    PixelPairSums above_sums{};
    if (half_x && half_y) above_sums = PixelRowPairSums<size>(row_at(0));
    const auto next_row = [&](uint32_t y) {
      if (half_x && half_y) {
        const PixelPairSums below_sums = PixelRowPairSums<size>(row_at(y + 1));
        const __m128i low = PixelQuarter(above_sums.low, below_sums.low);
        const __m128i high = size == 16 ? PixelQuarter(above_sums.high, below_sums.high) : _mm_setzero_si128();
        above_sums = below_sums;
        return _mm_packus_epi16(low, high);
      }
      if (!half_y) return PixelRow<size, half_x>(row_at(y));
      const __m128i below = PixelRow<size, half_x>(row_at(y + 1));
      const __m128i value = _mm_avg_epu8(above, below);
      above = below;
      return value;
    };
#pragma GCC unroll 16
    for (uint32_t y = 0; y < size; y += 2) {
      const __m128i first = next_row(y);
      const __m128i second = next_row(y + 1);
      uint8_t* out = destination + 64 * (2 * (y / 8)) + 8 * (y % 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(first, second));
      // A 16-sample row's right half goes to the next block, 64 bytes on.
      if (size == 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 64), _mm_unpackhi_epi64(first, second));
    }
  });
}

struct PixelTarget {
  uint32_t address;
  int32_t pitch;
};

PixelTarget PixelTargetOf(uint32_t target, uint32_t block) {
  return {rex::Load<uint32_t>(target + 4 + 8 * block), rex::Load<int32_t>(target + 8 + 8 * block)};
}

// Writes the six blocks two rows at a time: `make_rows(block, y, coded)` gives rows y and y + 1 of block k as the
// low and high halves of a vector, `coded` (std::true_type or std::false_type) telling whether bit 31 - k of
// `coded_blocks` is set. The choice is made once a block, so that each of its row loops is straight code.
template <typename MakeRows>
[[gnu::always_inline]] inline void PixelWriteBlocks(uint32_t target, uint32_t coded_blocks, MakeRows make_rows) {
  for (uint32_t block = 0; block < 6; ++block) {
    const PixelTarget to = PixelTargetOf(target, block);
    MediaVdecWithRows(to.address, to.pitch, 8, [&](auto row_at) {
      const auto write = [&](auto coded) {
#pragma GCC unroll 16
        for (uint32_t y = 0; y < 8; y += 2) {
          const __m128i rows = make_rows(block, y, coded);
          PixelStore8(row_at(y), rows);
          PixelStore8(row_at(y + 1), _mm_unpackhi_epi64(rows, rows));
        }
      };
      if (((coded_blocks << block) & 0x80000000u) != 0) {
        write(std::true_type{});
      } else {
        write(std::false_type{});
      }
    });
  }
}

// The 8 big-endian int16 coefficients of row y of block k, as host lanes.
[[gnu::always_inline]] inline __m128i PixelCoefficientRow(uint32_t coefficients, uint32_t block, uint32_t y) {
  const __m128i lanes = _mm_loadu_si128(rex::GuestPtr<__m128i>(coefficients + 128 * block + 16 * y));
  return _mm_or_si128(_mm_slli_epi16(lanes, 8), _mm_srli_epi16(lanes, 8));
}

// clamp(prediction + coefficient, 0, 255) over rows y and y + 1 of a block, or the prediction alone for a block not
// coded. The saturating 16-bit sums keep the sign and the side of 255 of the exact ones.
template <bool coded>
[[gnu::always_inline]] inline __m128i PixelAddRows(__m128i prediction, uint32_t coefficients, uint32_t block,
                                                   uint32_t y, std::bool_constant<coded>) {
  if constexpr (!coded) {
    return prediction;
  } else {
    const __m128i zero = _mm_setzero_si128();
    const __m128i first =
        _mm_adds_epi16(_mm_unpacklo_epi8(prediction, zero), PixelCoefficientRow(coefficients, block, y));
    const __m128i second =
        _mm_adds_epi16(_mm_unpackhi_epi8(prediction, zero), PixelCoefficientRow(coefficients, block, y + 1));
    return _mm_packus_epi16(first, second);
  }
}

// Rows y and y + 1 of block k of a packed prediction.
__m128i PixelPredictionRows(const uint8_t* prediction, uint32_t block, uint32_t y) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(prediction + 64 * block + 8 * y));
}

// Copies `size` rows of `size` samples, both pictures stepped by `pitch`; each row moves as one word or vector.
template <uint32_t size>
void PixelCopySquare(uint32_t from, uint32_t to, int32_t pitch) {
#pragma GCC unroll 16
  for (uint32_t y = 0; y < size; ++y) {
    const uint32_t step = static_cast<uint32_t>(static_cast<int32_t>(y) * pitch);
    std::memcpy(rex::GuestPtr<uint8_t>(to + step), rex::GuestPtr<uint8_t>(from + step), size);
  }
}

}  // namespace

void MediaVdecInterp8Full(uint32_t record) { PixelInterpolate<8, false, false>(record); }
void MediaVdecInterp8HalfX(uint32_t record) { PixelInterpolate<8, true, false>(record); }
void MediaVdecInterp8HalfY(uint32_t record) { PixelInterpolate<8, false, true>(record); }
void MediaVdecInterp8HalfXY(uint32_t record) { PixelInterpolate<8, true, true>(record); }
void MediaVdecInterp16Full(uint32_t record) { PixelInterpolate<16, false, false>(record); }
void MediaVdecInterp16HalfX(uint32_t record) { PixelInterpolate<16, true, false>(record); }
void MediaVdecInterp16HalfY(uint32_t record) { PixelInterpolate<16, false, true>(record); }
void MediaVdecInterp16HalfXY(uint32_t record) { PixelInterpolate<16, true, true>(record); }

void MediaVdecStoreBlocks(uint32_t coefficients, uint32_t target, uint32_t, uint32_t) {
  if (kMediaVdecHostHasAvx2) return MediaVdecStoreAvx2(coefficients, target);
  MediaVdecStoreBaseline(coefficients, target);
}

void MediaVdecStoreBaseline(uint32_t coefficients, uint32_t target) {
  // Every block is written from its coefficients: all count as coded.
  PixelWriteBlocks(target, ~0u, [&](uint32_t block, uint32_t y, auto) {
    return _mm_packus_epi16(PixelCoefficientRow(coefficients, block, y),
                            PixelCoefficientRow(coefficients, block, y + 1));
  });
}

void MediaVdecCombineBaseline(uint32_t sources_address, uint32_t target, uint32_t coded, bool average) {
  const auto& sources = *rex::GuestPtr<MediaVdecBlockSources>(sources_address);
  const uint8_t* forward = rex::GuestPtr<uint8_t>(sources.prediction_a);
  const uint32_t coefficients = sources.coefficients;
  if (!average) {
    PixelWriteBlocks(target, coded, [&](uint32_t block, uint32_t y, auto is_coded) {
      return PixelAddRows(PixelPredictionRows(forward, block, y), coefficients, block, y, is_coded);
    });
    return;
  }
  const uint8_t* backward = rex::GuestPtr<uint8_t>(sources.prediction_b);
  PixelWriteBlocks(target, coded, [&](uint32_t block, uint32_t y, auto is_coded) {
    const __m128i prediction =
        _mm_avg_epu8(PixelPredictionRows(forward, block, y), PixelPredictionRows(backward, block, y));
    return PixelAddRows(prediction, coefficients, block, y, is_coded);
  });
}

void MediaVdecCombineBlocks(uint32_t sources, uint32_t target, uint32_t coded, uint32_t) {
  if (kMediaVdecHostHasAvx2) return MediaVdecCombineAvx2(sources, target, coded, false);
  MediaVdecCombineBaseline(sources, target, coded, false);
}

void MediaVdecCombineAverage(uint32_t sources, uint32_t target, uint32_t coded, uint32_t) {
  if (kMediaVdecHostHasAvx2) return MediaVdecCombineAvx2(sources, target, coded, true);
  MediaVdecCombineBaseline(sources, target, coded, true);
}

void MediaVdecSkipCopyPlain(uint32_t offsets_address, uint32_t source_address, uint32_t destination_address, uint32_t) {
  const auto& offsets = *rex::GuestPtr<MediaVdecSkipOffsets>(offsets_address);
  const auto& source = *rex::GuestPtr<MediaVdecPictureBuffer>(source_address);
  const auto& destination = *rex::GuestPtr<MediaVdecPictureBuffer>(destination_address);
  const uint32_t chroma = offsets.chroma;
  const int32_t chroma_pitch = destination.pitches[0];
  for (uint32_t plane = 0; plane < 2; ++plane) {
    PixelCopySquare<8>(source.planes[plane] + chroma, destination.planes[plane] + chroma, chroma_pitch);
  }
  const uint32_t luma = offsets.luma;
  PixelCopySquare<16>(source.planes[2] + luma, destination.planes[2] + luma, destination.pitches[1]);
}

REX_FUNC(MediaVdecInterp8Full);
REX_FUNC(MediaVdecInterp8HalfX);
REX_FUNC(MediaVdecInterp8HalfY);
REX_FUNC(MediaVdecInterp8HalfXY);
REX_FUNC(MediaVdecInterp16Full);
REX_FUNC(MediaVdecInterp16HalfX);
REX_FUNC(MediaVdecInterp16HalfY);
REX_FUNC(MediaVdecInterp16HalfXY);
REX_FUNC(MediaVdecStoreBlocks);
REX_FUNC(MediaVdecCombineBlocks);
REX_FUNC(MediaVdecCombineAverage);
REX_FUNC(MediaVdecSkipCopyPlain);
