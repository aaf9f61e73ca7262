// The sample decoders of the uncompressed formats: n frames, the least of the
// ring's room, the free space and the input frames, from interleaved input to
// the planar big-endian output (channel 1 at the stride); any channel count but
// 2 converts as one channel.
#include <algorithm>
#include <array>

#include "media/decoder/audio_decoder.h"
#include "media/decoder/pcm_formats.h"
#include "media/decoder/pcm_setup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using media::DecoderAt;

// The 8-bit expansion table of AU encoding 1 (G.711 mu-law).
constexpr std::array<int16_t, 256> kExpansion = [] {
  std::array<int16_t, 256> table{};
  for (int32_t byte = 0; byte < 256; ++byte) {
    const int32_t code = ~byte & 0xFF;
    const int32_t magnitude = ((((code & 0x0F) << 3) + 0x84) << ((code & 0x70) >> 4)) - 0x84;
    table[static_cast<size_t>(byte)] = static_cast<int16_t>((code & 0x80) != 0 ? -magnitude : magnitude);
  }
  return table;
}();

struct Be16 {
  static constexpr int32_t kBytes = 2;
  static int32_t Read(const uint8_t* in) { return static_cast<int16_t>(in[0] << 8 | in[1]); }
};
struct Le16 {
  static constexpr int32_t kBytes = 2;
  static int32_t Read(const uint8_t* in) { return static_cast<int16_t>(in[1] << 8 | in[0]); }
};
struct U8 {
  static constexpr int32_t kBytes = 1;
  static int32_t Read(const uint8_t* in) { return (in[0] - 128) * 256; }
};
struct S8 {
  static constexpr int32_t kBytes = 1;
  static int32_t Read(const uint8_t* in) { return static_cast<int8_t>(in[0]) * 256; }
};
struct Expansion {
  static constexpr int32_t kBytes = 1;
  static int32_t Read(const uint8_t* in) { return kExpansion[in[0]]; }
};

void StorePcmSample(uint8_t* out, int32_t sample) {
  out[0] = static_cast<uint8_t>(sample >> 8);
  out[1] = static_cast<uint8_t>(sample);
}

// Converts `frames` frames; Split reads a stereo frame as low byte 0, low byte 1, high byte 0, high byte 1.
template <typename Sample, bool kSplit>
void Convert(const MediaAudioDecoder& record, int32_t frames) {
  const uint8_t* in = rex::GuestPtr<const uint8_t>(record.input);
  const uint32_t position = static_cast<uint32_t>(record.write_position.Get());
  uint8_t* out0 = rex::GuestPtr<uint8_t>(record.work_buffer + 2 * position);
  if (record.channels != 2) {
    for (int32_t frame = 0; frame < frames; ++frame, in += Sample::kBytes)
      StorePcmSample(out0 + 2 * frame, Sample::Read(in));
    return;
  }
  uint8_t* out1 = rex::GuestPtr<uint8_t>(record.work_buffer + 2 * (record.work_stride + position));
  for (int32_t frame = 0; frame < frames; ++frame, in += 2 * Sample::kBytes) {
    if constexpr (kSplit) {
      StorePcmSample(out0 + 2 * frame, static_cast<int16_t>(in[2] << 8 | in[0]));
      StorePcmSample(out1 + 2 * frame, static_cast<int16_t>(in[3] << 8 | in[1]));
    } else {
      StorePcmSample(out0 + 2 * frame, Sample::Read(in));
      StorePcmSample(out1 + 2 * frame, Sample::Read(in + Sample::kBytes));
    }
  }
}

// One decode step: the buffer callback, the conversion, the advance callback.
template <typename Sample, bool kSplit = false>
void DecodeStep(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  if (record.decode_state == kMediaDecodeStartRequested) {
    rex::GuestCall(record.buffer_callback, static_cast<uint32_t>(record.buffer_argument),
                   rex::GuestAddressOf(&record.write_position), rex::GuestAddressOf(&record.free_space),
                   rex::GuestAddressOf(&record.remaining));
    const int32_t room = static_cast<int32_t>(record.work_capacity.Get()) - record.write_position;
    const int32_t frames = std::max(0, std::min({room, record.free_space.Get(), record.input_units.Get()}));
    Convert<Sample, kSplit>(record, frames);
    record.produced = frames;
    record.bytes_used = frames * static_cast<int32_t>(record.channels) * Sample::kBytes;
    record.decode_state = kMediaDecodeRunning;
  }
  if (record.decode_state != kMediaDecodeRunning) return;
  rex::GuestCall(record.advance_callback, static_cast<uint32_t>(record.advance_argument), record.bytes_used.Get(),
                 record.produced.Get());
  record.decode_state = kMediaDecodeOutputReady;
}

}  // namespace

namespace media {

void StorePcmParameters(uint32_t decoder, const PcmParameters& parameters) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  record.parameters_set = 1;
  record.encoding = kMediaEncodingSampleFormat;
  record.samples_per_block = parameters.samples_per_block;
  record.bits_per_sample = static_cast<uint8_t>(parameters.bits_per_sample);
  record.channels = static_cast<uint8_t>(parameters.channels);
  record.block_size = static_cast<uint8_t>(parameters.bytes_per_frame);
  record.sample_rate = parameters.sample_rate;
  record.sample_count = parameters.sample_count;
  record.codec = parameters.codec;
  record.layout = parameters.layout;
  media::ClearLoopRecord(record);
  MediaAudioRefreshWorkCopies(decoder);
}

}  // namespace media

void MediaPcmDecodeBe16(uint32_t decoder) { DecodeStep<Be16>(decoder); }
void MediaPcmDecodeLe16(uint32_t decoder) { DecodeStep<Le16>(decoder); }
void MediaPcmDecodeLe16Split(uint32_t decoder) { DecodeStep<Le16, true>(decoder); }
void MediaPcmDecodeU8(uint32_t decoder) { DecodeStep<U8>(decoder); }
void MediaPcmDecodeS8(uint32_t decoder) { DecodeStep<S8>(decoder); }
void MediaPcmDecodeTable(uint32_t decoder) { DecodeStep<Expansion>(decoder); }

void MediaWaveDecode(uint32_t decoder) {
  switch (DecoderAt(decoder).layout) {
    case kMediaLayoutLe16:
      return MediaPcmDecodeLe16(decoder);
    case kMediaLayout8:
      return MediaPcmDecodeU8(decoder);
    case kMediaLayoutSpecial:
      return MediaPcmDecodeLe16Split(decoder);
    default:
      return;
  }
}

void MediaAiffDecode(uint32_t decoder) {
  if (DecoderAt(decoder).layout == kMediaLayout8) return MediaPcmDecodeS8(decoder);
  MediaPcmDecodeBe16(decoder);
}

void MediaAuDecode(uint32_t decoder) {
  switch (DecoderAt(decoder).layout) {
    case kMediaLayoutSpecial:
      return MediaPcmDecodeTable(decoder);
    case kMediaLayout8:
      return MediaPcmDecodeS8(decoder);
    default:
      return MediaPcmDecodeBe16(decoder);
  }
}

REX_FUNC(MediaPcmDecodeBe16);
REX_FUNC(MediaPcmDecodeLe16);
REX_FUNC(MediaPcmDecodeLe16Split);
REX_FUNC(MediaPcmDecodeU8);
REX_FUNC(MediaPcmDecodeS8);
REX_FUNC(MediaPcmDecodeTable);
REX_FUNC(MediaWaveDecode);
REX_FUNC(MediaAiffDecode);
REX_FUNC(MediaAuDecode);
