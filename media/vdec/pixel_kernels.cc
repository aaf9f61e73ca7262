#include "media/vdec/pixel_kernels.h"

#if !defined(__SSE2__)
#error "the video decoder's pixel kernels need SSE2 (every x86-64 host has it)"
#endif

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "media/vdec/video_decoder.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

__m128i PixelLoad8(const uint8_t* from) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)); }
void PixelStore8(uint8_t* to, __m128i samples) { _mm_storel_epi64(reinterpret_cast<__m128i*>(to), samples); }

// A prediction of `size` x `size` samples, `half_x` and `half_y` selecting the interpolation.
template <uint32_t size, bool half_x, bool half_y>
void PixelInterpolate(uint32_t record_address) {
  const auto& record = *rex::GuestPtr<MediaVdecPredictRecord>(record_address);
  const uint32_t pitch = record.source_pitch;
  const uint32_t source = record.source;
  auto* destination = rex::GuestPtr<uint8_t>(record.destination);
  for (uint32_t y = 0; y < size; ++y) {
    const uint8_t* row = rex::GuestPtr<uint8_t>(source + y * pitch);
    const uint8_t* below = rex::GuestPtr<uint8_t>(source + (y + 1) * pitch);
    // A 16-wide row is two 8-sample block rows 64 bytes apart.
    for (uint32_t half = 0; half < size / 8; ++half) {
      uint8_t* out = destination + 64 * (2 * (y / 8) + half) + 8 * (y % 8);
      const uint8_t* a = row + 8 * half;
      const uint8_t* b = below + 8 * half;
      // Eight samples at once; the byte average is (p + q + 1) >> 1.
      __m128i value = PixelLoad8(a);
      if (half_x && half_y) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i sum = _mm_add_epi16(
            _mm_add_epi16(_mm_unpacklo_epi8(value, zero), _mm_unpacklo_epi8(PixelLoad8(a + 1), zero)),
            _mm_add_epi16(_mm_unpacklo_epi8(PixelLoad8(b), zero), _mm_unpacklo_epi8(PixelLoad8(b + 1), zero)));
        value = _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(2)), 2), zero);
      } else if (half_x) {
        value = _mm_avg_epu8(value, PixelLoad8(a + 1));
      } else if (half_y) {
        value = _mm_avg_epu8(value, PixelLoad8(b));
      }
      PixelStore8(out, value);
    }
  }
}

struct PixelTarget {
  uint32_t address;
  int32_t pitch;
};

PixelTarget PixelTargetOf(uint32_t target, uint32_t block) {
  return {rex::Load<uint32_t>(target + 4 + 8 * block), rex::Load<int32_t>(target + 8 + 8 * block)};
}

// Writes the six blocks row by row: `write_row(block, y, out)` fills the 8 samples of row y of block k.
template <typename WriteRow>
void PixelWriteBlocks(uint32_t target, WriteRow write_row) {
  for (uint32_t block = 0; block < 6; ++block) {
    const PixelTarget to = PixelTargetOf(target, block);
    for (uint32_t y = 0; y < 8; ++y) {
      write_row(block, y,
                rex::GuestPtr<uint8_t>(to.address + static_cast<uint32_t>(static_cast<int32_t>(y) * to.pitch)));
    }
  }
}

// The 8 big-endian int16 coefficients of row y of block k, as host lanes.
__m128i PixelCoefficientRow(uint32_t coefficients, uint32_t block, uint32_t y) {
  const __m128i lanes = _mm_loadu_si128(rex::GuestPtr<__m128i>(coefficients + 128 * block + 16 * y));
  return _mm_or_si128(_mm_slli_epi16(lanes, 8), _mm_srli_epi16(lanes, 8));
}

// out = clamp(prediction + coefficient, 0, 255) over one row, or the prediction alone for a block not coded. The
// saturating 16-bit sum keeps the sign and the side of 255 of the exact one.
void PixelAddRow(__m128i prediction, uint32_t coefficients, uint32_t block, uint32_t y, bool coded, uint8_t* out) {
  if (coded) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i sum =
        _mm_adds_epi16(_mm_unpacklo_epi8(prediction, zero), PixelCoefficientRow(coefficients, block, y));
    prediction = _mm_packus_epi16(sum, zero);
  }
  PixelStore8(out, prediction);
}

bool PixelCoded(uint32_t coded, uint32_t block) { return ((coded << block) & 0x80000000u) != 0; }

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
  PixelWriteBlocks(target, [&](uint32_t block, uint32_t y, uint8_t* out) {
    const __m128i row = PixelCoefficientRow(coefficients, block, y);
    PixelStore8(out, _mm_packus_epi16(row, row));
  });
}

void MediaVdecCombineBlocks(uint32_t sources_address, uint32_t target, uint32_t coded, uint32_t) {
  const auto& sources = *rex::GuestPtr<MediaVdecBlockSources>(sources_address);
  const uint8_t* prediction = rex::GuestPtr<uint8_t>(sources.prediction_a);
  const uint32_t coefficients = sources.coefficients;
  PixelWriteBlocks(target, [&](uint32_t block, uint32_t y, uint8_t* out) {
    PixelAddRow(PixelLoad8(prediction + 64 * block + 8 * y), coefficients, block, y, PixelCoded(coded, block), out);
  });
}

void MediaVdecCombineAverage(uint32_t sources_address, uint32_t target, uint32_t coded, uint32_t) {
  const auto& sources = *rex::GuestPtr<MediaVdecBlockSources>(sources_address);
  const uint8_t* forward = rex::GuestPtr<uint8_t>(sources.prediction_a);
  const uint8_t* backward = rex::GuestPtr<uint8_t>(sources.prediction_b);
  const uint32_t coefficients = sources.coefficients;
  PixelWriteBlocks(target, [&](uint32_t block, uint32_t y, uint8_t* out) {
    const uint32_t at = 64 * block + 8 * y;
    const __m128i average = _mm_avg_epu8(PixelLoad8(forward + at), PixelLoad8(backward + at));
    PixelAddRow(average, coefficients, block, y, PixelCoded(coded, block), out);
  });
}

void MediaVdecSkipCopyPlain(uint32_t offsets_address, uint32_t source_address, uint32_t destination_address, uint32_t) {
  const auto& offsets = *rex::GuestPtr<MediaVdecSkipOffsets>(offsets_address);
  const auto& source = *rex::GuestPtr<MediaVdecPictureBuffer>(source_address);
  const auto& destination = *rex::GuestPtr<MediaVdecPictureBuffer>(destination_address);
  const int32_t pitches[2] = {destination.pitches[0], destination.pitches[1]};
  for (uint32_t plane = 0; plane < 3; ++plane) {
    const uint32_t size = plane < 2 ? 8 : 16;
    const int32_t pitch = pitches[plane < 2 ? 0 : 1];
    const uint32_t offset = plane < 2 ? offsets.chroma : offsets.luma;
    for (uint32_t y = 0; y < size; ++y) {
      const uint32_t at = offset + static_cast<uint32_t>(static_cast<int32_t>(y) * pitch);
      std::copy_n(rex::GuestPtr<uint8_t>(source.planes[plane] + at), size,
                  rex::GuestPtr<uint8_t>(destination.planes[plane] + at));
    }
  }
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
