// AIFF, big-endian: "FORM", its size, "AIFF", then chunks of a 4-byte
// identifier, a u32 size and the data, each starting at an even offset. The
// first "COMM" gives channels, frames, bits and the rate (an 80-bit extended
// number), the first "SSND" where the samples start. The walk is bounded by
// the FORM size and by the bytes given: a chunk that does not lie within them
// ends it.
#include <algorithm>
#include <cstring>

#include "media/decoder/audio_decoder.h"
#include "media/decoder/pcm_formats.h"
#include "media/decoder/pcm_setup.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr char kFormTag[4] = {'F', 'O', 'R', 'M'};
constexpr char kAiffTag[4] = {'A', 'I', 'F', 'F'};
constexpr char kCommonTag[4] = {'C', 'O', 'M', 'M'};
constexpr char kSoundTag[4] = {'S', 'S', 'N', 'D'};
// Set-up waits for this many bytes, or for the whole FORM when it is shorter.
constexpr int32_t kMinimumBytes = 4096;
constexpr uint32_t kCommonBytes = 18;
constexpr int32_t kRateExponentBias = 16398;

// The rate from an 80-bit extended value: the top 16 bits of the mantissa
// shifted by the exponent, 0 for a shift of 32 or more.
uint32_t ExtendedRate(uint32_t address) {
  const int32_t exponent = rex::Load<uint16_t>(address);
  const uint32_t mantissa = rex::Load<uint16_t>(address + 2);
  const uint32_t shift = static_cast<uint32_t>(kRateExponentBias - exponent) & 63u;
  return shift >= 32 ? 0 : mantissa >> shift;
}

}  // namespace

int32_t MediaAiffTest(uint32_t data) { return MediaTagAt(data, kFormTag) && MediaTagAt(data + 8, kAiffTag) ? 1 : 0; }

uint32_t MediaAiffParse(uint32_t data, int32_t length, uint32_t header) {
  auto* out = rex::GuestPtr<MediaPcmHeader>(header);
  out->first_sample = 0;
  if (length < 12 || !MediaTagAt(data, kFormTag) || !MediaTagAt(data + 8, kAiffTag)) return 0;
  const uint64_t end = std::min<uint64_t>(8ull + rex::Load<uint32_t>(data + 4), static_cast<uint64_t>(length));
  bool common_seen = false;
  uint32_t first_sample = 0;
  for (uint64_t at = 12; at + 8 <= end;) {
    const uint32_t chunk = data + static_cast<uint32_t>(at);
    const uint32_t size = rex::Load<uint32_t>(chunk + 4);
    const uint32_t body = chunk + 8;
    if (!common_seen && MediaTagAt(chunk, kCommonTag)) {
      if (size < kCommonBytes || at + 8 + kCommonBytes > end) return 0;
      out->channels = rex::Load<uint16_t>(body);
      out->sample_count = rex::Load<uint32_t>(body + 2);
      out->bits = rex::Load<uint16_t>(body + 6);
      out->rate = ExtendedRate(body + 8);
      common_seen = true;
      if (size != kCommonBytes) break;
    } else if (first_sample == 0 && MediaTagAt(chunk, kSoundTag)) {
      if (at + 16 > end) break;
      first_sample = body + 8 + rex::Load<uint32_t>(body);
      if (common_seen) break;
    }
    at += 8ull + size + (size & 1u);
  }
  if (first_sample == 0) return 0;
  out->layout = out->bits == 8 ? kMediaLayout8 : kMediaLayoutLe16;
  out->first_sample = first_sample;
  return first_sample;
}

int32_t MediaAiffSetup(uint32_t decoder, uint32_t data, int32_t length) {
  const uint64_t form_bytes = length < 8 ? UINT64_MAX : 8ull + rex::Load<uint32_t>(data + 4);
  if (length < kMinimumBytes && static_cast<uint64_t>(length) < form_bytes) return 0;
  rex::GuestLocal<MediaPcmHeader> header;
  if (MediaAiffParse(data, length, header.address()) == 0) return 0;
  const uint32_t header_size = header->first_sample - data;
  if (header_size < 1 || header_size > 0x7FFF) return 0;
  const uint32_t channels = header->channels & 0xFF;
  const uint32_t bits = header->bits & 0xFF;
  // Samples of 8 or 16 bits are read; others would be read past their frames.
  if (channels == 0 || (header->bits != 8 && header->bits != 16)) return -1;
  media::StorePcmParameters(decoder, {.codec = kMediaCodecAiff,
                                      .layout = static_cast<int16_t>(header->layout.Get()),
                                      .bits_per_sample = bits,
                                      .channels = channels,
                                      .bytes_per_frame = header->bits * header->channels / 8,
                                      .sample_rate = header->rate,
                                      .sample_count = header->sample_count});
  return static_cast<int32_t>(header_size);
}

REX_FUNC(MediaAiffTest);
REX_FUNC(MediaAiffParse);
REX_FUNC(MediaAiffSetup);
