#include "media/vdec/pixel_kernels.h"

#include <algorithm>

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
    uint8_t* out = destination + 64 * (2 * (y / 8)) + 8 * (y % 8);
    for (uint32_t x = 0; x < size; ++x) {
      const uint32_t a = row[x];
      uint32_t value = a;
      if (half_x && half_y) {
        value = (a + row[x + 1] + below[x] + below[x + 1] + 2) >> 2;
      } else if (half_x) {
        value = (a + row[x + 1] + 1) >> 1;
      } else if (half_y) {
        value = (a + below[x] + 1) >> 1;
      }
      out[64 * (x / 8) + x % 8] = static_cast<uint8_t>(value);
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

// Writes the six blocks: sample (x, y) of block k is `sample(k, 8y + x)`.
template <typename Sample>
void PixelWriteBlocks(uint32_t target, Sample sample) {
  for (uint32_t block = 0; block < 6; ++block) {
    const PixelTarget to = PixelTargetOf(target, block);
    for (uint32_t y = 0; y < 8; ++y) {
      uint8_t* row = rex::GuestPtr<uint8_t>(to.address + static_cast<uint32_t>(static_cast<int32_t>(y) * to.pitch));
      for (uint32_t x = 0; x < 8; ++x) row[x] = sample(block, 8 * y + x);
    }
  }
}

int32_t PixelCoefficient(uint32_t coefficients, uint32_t block, uint32_t index) {
  return rex::Load<int16_t>(coefficients + 128 * block + 2 * index);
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
  PixelWriteBlocks(
      target, [&](uint32_t block, uint32_t index) { return PixelClamp(PixelCoefficient(coefficients, block, index)); });
}

void MediaVdecCombineBlocks(uint32_t sources_address, uint32_t target, uint32_t coded, uint32_t) {
  const auto& sources = *rex::GuestPtr<MediaVdecBlockSources>(sources_address);
  const uint8_t* prediction = rex::GuestPtr<uint8_t>(sources.prediction_a);
  const uint32_t coefficients = sources.coefficients;
  PixelWriteBlocks(target, [&](uint32_t block, uint32_t index) {
    const uint8_t p = prediction[64 * block + index];
    return PixelCoded(coded, block) ? PixelClamp(p + PixelCoefficient(coefficients, block, index)) : p;
  });
}

void MediaVdecCombineAverage(uint32_t sources_address, uint32_t target, uint32_t coded, uint32_t) {
  const auto& sources = *rex::GuestPtr<MediaVdecBlockSources>(sources_address);
  const uint8_t* forward = rex::GuestPtr<uint8_t>(sources.prediction_a);
  const uint8_t* backward = rex::GuestPtr<uint8_t>(sources.prediction_b);
  const uint32_t coefficients = sources.coefficients;
  PixelWriteBlocks(target, [&](uint32_t block, uint32_t index) {
    const auto p = static_cast<uint8_t>((forward[64 * block + index] + backward[64 * block + index] + 1) >> 1);
    return PixelCoded(coded, block) ? PixelClamp(p + PixelCoefficient(coefficients, block, index)) : p;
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
