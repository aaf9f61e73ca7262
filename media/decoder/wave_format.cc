// RIFF WAVE, little-endian: "RIFF" at 0 and "WAVE" at 8; the "fmt " and "data"
// chunks are found by searching the given bytes from the start.
#include <cstring>

#include "media/decoder/audio_decoder.h"
#include "media/decoder/pcm_formats.h"
#include "media/decoder/pcm_setup.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr char kRiffTag[4] = {'R', 'I', 'F', 'F'};
constexpr char kWaveTag[4] = {'W', 'A', 'V', 'E'};
constexpr char kFormatTag[4] = {'f', 'm', 't', ' '};
constexpr char kDataTag[4] = {'d', 'a', 't', 'a'};
constexpr int32_t kFormatBody = 20;  // the bytes of the format chunk read, from tag + 8

// The offset of the first `tag` whose `needed` bytes from the tag lie in the given bytes, or -1.
int32_t Find(uint32_t data, int32_t length, const char (&tag)[4], int32_t needed) {
  for (int32_t at = 0; at + needed <= length; ++at) {
    if (MediaTagAt(data + static_cast<uint32_t>(at), tag)) return at;
  }
  return -1;
}

uint16_t Le16(uint32_t address) {
  return static_cast<uint16_t>(rex::Load<uint8_t>(address) | rex::Load<uint8_t>(address + 1) << 8);
}
uint32_t Le32(uint32_t address) { return Le16(address) | static_cast<uint32_t>(Le16(address + 2)) << 16; }

}  // namespace

int32_t MediaWaveTest(uint32_t data) { return MediaTagAt(data, kRiffTag) && MediaTagAt(data + 8, kWaveTag) ? 1 : 0; }

int32_t MediaWaveSetup(uint32_t decoder, uint32_t data, int32_t length) {
  const int32_t format = Find(data, length, kFormatTag, 8 + kFormatBody);
  const int32_t chunk = Find(data, length, kDataTag, 8);
  if (format < 0 || chunk < 0) return -1;
  const uint32_t body = data + static_cast<uint32_t>(format) + 8;
  if (static_cast<int16_t>(Le16(body)) != 0 && static_cast<int16_t>(Le16(body)) != 1) return -1;
  const uint32_t channels = Le16(body + 2) & 0xFF;
  const uint32_t rate = Le32(body + 4);
  const uint32_t block_align = Le16(body + 12) & 0xFF;
  const uint32_t bits = Le16(body + 14) & 0xFF;
  const uint32_t data_size = Le32(data + static_cast<uint32_t>(chunk) + 4);
  media::PcmParameters parameters{.codec = kMediaCodecWave,
                                  .layout = media::DecoderAt(decoder).layout,
                                  .bits_per_sample = bits,
                                  .channels = channels,
                                  .bytes_per_frame = block_align,
                                  .sample_rate = rate,
                                  .sample_count = block_align == 0 ? 0 : data_size / block_align};
  if (bits == 16) parameters.layout = kMediaLayoutLe16;
  if (bits == 8) parameters.layout = kMediaLayout8;
  if (bits == 4) {
    parameters.layout = kMediaLayoutSpecial;
    parameters.bits_per_sample = 16;
    parameters.bytes_per_frame = channels * 2;
    parameters.samples_per_block = 4;
    parameters.sample_count = channels == 0 ? 0 : (data_size / 2) / channels;
  }
  // Only 4-, 8- and 16-bit samples are read; others would be read past their frames.
  const bool readable_bits = bits == 4 || bits == 8 || bits == 16;
  if (!readable_bits || block_align == 0 || channels < 1 || channels > 2 || rate == 0) return -1;
  media::StorePcmParameters(decoder, parameters);
  return static_cast<int16_t>(chunk + 8);
}

REX_FUNC(MediaWaveTest);
REX_FUNC(MediaWaveSetup);
