#include "media/vdec/pixel_kernels.h"

#include <algorithm>
#include <cstring>

#include "media/vdec/video_decoder.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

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
      // Made in locals, then copied: the source and the prediction area never overlap.
      uint8_t values[8];
      for (uint32_t x = 0; x < 8; ++x) {
        uint32_t value = a[x];
        if (half_x && half_y) {
          value = (a[x] + a[x + 1] + b[x] + b[x + 1] + 2) >> 2;
        } else if (half_x) {
          value = (a[x] + a[x + 1] + 1) >> 1;
        } else if (half_y) {
          value = (a[x] + b[x] + 1) >> 1;
        }
        values[x] = static_cast<uint8_t>(value);
      }
      std::memcpy(out, values, sizeof(values));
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

uint8_t PixelClamp(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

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

// The 8 coefficients of row y of block k. The kernels copy a row into locals before using it: reading the
// big-endian words in the same loop that writes the samples made GCC 12 at -O2 drop the store kernel's body.
const rex::be<int16_t>* PixelCoefficientRow(uint32_t coefficients, uint32_t block, uint32_t y) {
  return rex::GuestPtr<rex::be<int16_t>>(coefficients + 128 * block + 16 * y);
}

// out = clamp(prediction + coefficient) over one row, or the prediction alone for a block not coded.
void PixelAddRow(const uint8_t* prediction, const rex::be<int16_t>* coefficient, bool coded, uint8_t* out) {
  if (!coded) {
    std::copy_n(prediction, 8, out);
    return;
  }
  int32_t values[8];
  for (uint32_t x = 0; x < 8; ++x) values[x] = coefficient[x];
  for (uint32_t x = 0; x < 8; ++x) out[x] = PixelClamp(prediction[x] + values[x]);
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
    const rex::be<int16_t>* row = PixelCoefficientRow(coefficients, block, y);
    int32_t values[8];
    for (uint32_t x = 0; x < 8; ++x) values[x] = row[x];
    for (uint32_t x = 0; x < 8; ++x) out[x] = PixelClamp(values[x]);
  });
}

void MediaVdecCombineBlocks(uint32_t sources_address, uint32_t target, uint32_t coded, uint32_t) {
  const auto& sources = *rex::GuestPtr<MediaVdecBlockSources>(sources_address);
  const uint8_t* prediction = rex::GuestPtr<uint8_t>(sources.prediction_a);
  const uint32_t coefficients = sources.coefficients;
  PixelWriteBlocks(target, [&](uint32_t block, uint32_t y, uint8_t* out) {
    PixelAddRow(prediction + 64 * block + 8 * y, PixelCoefficientRow(coefficients, block, y), PixelCoded(coded, block),
                out);
  });
}

void MediaVdecCombineAverage(uint32_t sources_address, uint32_t target, uint32_t coded, uint32_t) {
  const auto& sources = *rex::GuestPtr<MediaVdecBlockSources>(sources_address);
  const uint8_t* forward = rex::GuestPtr<uint8_t>(sources.prediction_a);
  const uint8_t* backward = rex::GuestPtr<uint8_t>(sources.prediction_b);
  const uint32_t coefficients = sources.coefficients;
  PixelWriteBlocks(target, [&](uint32_t block, uint32_t y, uint8_t* out) {
    const uint32_t at = 64 * block + 8 * y;
    uint8_t average[8];
    for (uint32_t x = 0; x < 8; ++x) average[x] = static_cast<uint8_t>((forward[at + x] + backward[at + x] + 1) >> 1);
    PixelAddRow(average, PixelCoefficientRow(coefficients, block, y), PixelCoded(coded, block), out);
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
