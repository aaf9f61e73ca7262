// The library's own tagged header, big-endian: +7 header size in 16-byte
// units, +8 sample layout, +9 channels - 1 (bits 0-1), +12 u32 data size,
// +42 u16 sample rate. Samples are always decoded as 16-bit big-endian.
#include <cstring>

#include "media/decoder/audio_decoder.h"
#include "media/decoder/pcm_formats.h"
#include "media/decoder/pcm_setup.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr char kTaggedTag[4] = {'M', 'S', 'N', 'D'};
constexpr int32_t kTaggedHeaderBytesRead = 44;  // through the rate at +42
constexpr uint32_t kHeaderUnit = 16;

}  // namespace

int32_t MediaTaggedTest(uint32_t data) {
  return std::memcmp(rex::GuestPtr(data), kTaggedTag, sizeof(kTaggedTag)) == 0 ? 1 : 0;
}

int32_t MediaTaggedSetup(uint32_t decoder, uint32_t data, int32_t length) {
  if (length < kTaggedHeaderBytesRead) return 0;
  const uint32_t header_size = rex::Load<uint8_t>(data + 7) * kHeaderUnit;
  const uint8_t layout_byte = rex::Load<uint8_t>(data + 8);
  int16_t layout = media::DecoderAt(decoder).layout;
  if (layout_byte <= 1) layout = static_cast<int16_t>(layout_byte);
  if (layout_byte == 2 || layout_byte == 3) layout = kMediaLayoutSpecial;
  const auto data_size = static_cast<int32_t>(rex::Load<uint32_t>(data + 12));
  media::StorePcmParameters(decoder, {.codec = kMediaCodecTagged,
                                      .layout = layout,
                                      .bits_per_sample = 16,
                                      .channels = (rex::Load<uint8_t>(data + 9) & 3u) + 1u,
                                      .bytes_per_frame = 2,
                                      .sample_rate = rex::Load<uint16_t>(data + 42),
                                      .sample_count = static_cast<uint32_t>(data_size / 2)});
  return static_cast<int16_t>(header_size);
}

REX_FUNC(MediaTaggedTest);
REX_FUNC(MediaTaggedSetup);
