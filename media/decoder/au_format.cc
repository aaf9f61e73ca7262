// AU, big-endian: ".snd", u32 header size, data size, encoding (1 mu-law,
// 2 8-bit, 3 16-bit), sample rate, channels.
#include <cstring>

#include "media/decoder/audio_decoder.h"
#include "media/decoder/pcm_formats.h"
#include "media/decoder/pcm_setup.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr char kTag[4] = {'.', 's', 'n', 'd'};
constexpr char kSwappedTag[4] = {'d', 'n', 's', '.'};
constexpr int32_t kAuHeaderBytesRead = 24;  // through the channels at +20

bool Tagged(uint32_t data, const char (&tag)[4]) { return std::memcmp(rex::GuestPtr(data), tag, 4) == 0; }

}  // namespace

// Accepts either byte order of the tag, whereas MediaAuParse accepts just the big-endian one and
// returns 0 for the other.
int32_t MediaAuTest(uint32_t data) { return Tagged(data, kTag) || Tagged(data, kSwappedTag) ? 1 : 0; }

uint32_t MediaAuParse(uint32_t data, int32_t length, uint32_t header) {
  auto* out = rex::GuestPtr<MediaPcmHeader>(header);
  // Cleared first, so a refused header leaves 0 here as well as in the return value.
  out->first_sample = 0;
  if (length < kAuHeaderBytesRead || !Tagged(data, kTag)) return 0;
  const uint32_t header_size = rex::Load<uint32_t>(data + 4);
  if (header_size < 1 || header_size > static_cast<uint32_t>(length)) return 0;
  const uint32_t data_size = rex::Load<uint32_t>(data + 8);
  const uint32_t channels = rex::Load<uint32_t>(data + 20);
  switch (rex::Load<uint32_t>(data + 12)) {
    case 1:
      out->layout = kMediaLayoutSpecial;
      out->bits = 8;
      break;
    case 2:
      out->layout = kMediaLayout8;
      out->bits = 8;
      break;
    case 3:
      out->layout = kMediaLayoutLe16;
      out->bits = 16;
      break;
    default:
      return 0;
  }
  out->rate = rex::Load<uint32_t>(data + 16);
  out->channels = channels;
  // Samples are counted per channel: 176,400 data bytes of 16-bit stereo give 88,200 values and
  // 44,100 samples. Zero channels give 0 instead of a division by zero, and MediaAuSetup turns
  // such a header down afterwards.
  out->sample_count = channels == 0 ? 0 : (out->bits == 8 ? data_size : data_size / 2) / channels;
  out->first_sample = data + header_size;
  return out->first_sample;
}

// Returns the header's size in bytes on success, 0 when no usable header is found and -1 when the
// header names no channels. The decoder is written to on success alone.
int32_t MediaAuSetup(uint32_t decoder, uint32_t data, int32_t length) {
  rex::GuestLocal<MediaPcmHeader> header;
  if (MediaAuParse(data, length, header.address()) == 0) return 0;
  if (header->channels == 0) return -1;
  const uint32_t header_size = header->first_sample - data;
  // Header sizes above 32,767, the largest signed 16-bit value, are refused.
  if (header_size > 0x7FFF) return 0;
  // A frame is one sample of each channel: 16 bits and 2 channels give 4 bytes.
  media::StorePcmParameters(decoder, {.codec = kMediaCodecAu,
                                      .layout = static_cast<int16_t>(header->layout.Get()),
                                      .bits_per_sample = header->bits,
                                      .channels = header->channels,
                                      .bytes_per_frame = header->bits * header->channels / 8,
                                      .sample_rate = header->rate,
                                      .sample_count = header->sample_count});
  return static_cast<int32_t>(header_size);
}

REX_FUNC(MediaAuTest);
REX_FUNC(MediaAuParse);
REX_FUNC(MediaAuSetup);
