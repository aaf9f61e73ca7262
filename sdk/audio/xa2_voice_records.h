// The guest records of the audio engine's voices: a source buffer and its
// packet record, the state a source voice reports, send lists, output filter
// parameters and the output device's details; the flags and limits that go
// with them.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "sdk/audio/xa2_records.h"

namespace sdk::audio {

inline constexpr uint32_t kXa2CommitNow = 0;  // operation set: the change applies at once
inline constexpr uint32_t kXa2CommitAll = 0;  // commit changes: every pending set

// Voice creation flags.
inline constexpr uint32_t kVoiceMusic = 0x10;  // a music voice (scaled by the host's music volume)
// Source voice stop flags.
inline constexpr uint32_t kPlayTails = 0x20;  // the voice's effects play out their tails
// Buffer flags.
inline constexpr uint32_t kEndOfStream = 0x40;  // no buffer follows: the played count restarts after it
// Send flags.
inline constexpr uint32_t kSendUseFilter = 0x80;  // the send has an output filter
// Get state flags.
inline constexpr uint32_t kVoiceNoSamplesPlayed = 0x100;  // leave samples_played as it is

inline constexpr uint32_t kMaxQueuedBuffers = 64;
inline constexpr uint32_t kLoopInfinite = 255;
inline constexpr uint32_t kMaxLoopCount = 254;
inline constexpr float kMinFrequencyRatio = 1.0f / 1024.0f;
inline constexpr float kMaxFrequencyRatio = 1024.0f;
inline constexpr uint32_t kMinSampleRate = 1000;
inline constexpr uint32_t kMaxSampleRate = 200000;

// One buffer of a source voice. Positions and lengths count frames (for
// compressed waves, decoded frames); a play length of 0 plays to the end, a
// loop length of 0 loops to the end of the played stretch.
struct Xa2Buffer {
  rex::be<uint32_t> flags;  // kEndOfStream
  rex::be<uint32_t> audio_bytes;
  rex::be<uint32_t> audio_data;
  rex::be<uint32_t> play_begin;
  rex::be<uint32_t> play_length;
  rex::be<uint32_t> loop_begin;
  rex::be<uint32_t> loop_length;
  rex::be<uint32_t> loop_count;  // 0 no loop, 1..254, kLoopInfinite
  rex::be<uint32_t> context;     // reported as the current buffer's context
};
REX_CHECK_OFFSET(Xa2Buffer, loop_count, 28);
REX_CHECK_SIZE(Xa2Buffer, 36);

// The packet record of a WMA buffer: the table of decoded bytes after each
// packet and the number of packets.
struct Xa2BufferWma {
  rex::be<uint32_t> cumulative_bytes;
  rex::be<uint32_t> packet_count;
};
REX_CHECK_SIZE(Xa2BufferWma, 8);

struct Xa2VoiceState {
  rex::be<uint32_t> current_buffer_context;  // 0 when no buffer is queued
  rex::be<uint32_t> buffers_queued;          // the buffer playing included
  rex::be<uint64_t> samples_played;          // frames since creation or the last end of stream
};
REX_CHECK_SIZE(Xa2VoiceState, 16);

struct Xa2SendDescriptor {
  rex::be<uint32_t> flags;  // kSendUseFilter
  rex::be<uint32_t> output_voice;
};
REX_CHECK_SIZE(Xa2SendDescriptor, 8);

struct Xa2SendList {
  rex::be<uint32_t> count;
  rex::be<uint32_t> sends;  // count Xa2SendDescriptor records
};
REX_CHECK_SIZE(Xa2SendList, 8);

enum Xa2FilterType : uint32_t {
  kLowPassFilter = 0,
  kBandPassFilter = 1,
  kHighPassFilter = 2,
  kNotchFilter = 3,
};

// frequency = 2 sin(pi f / rate) for the cut-off f, 0 to 1; a low-pass filter
// at 1 passes everything. one_over_q is above 0 and at most 1.5.
struct Xa2FilterParameters {
  rex::be<uint32_t> type;  // Xa2FilterType
  rex::be<float> frequency;
  rex::be<float> one_over_q;
};
REX_CHECK_SIZE(Xa2FilterParameters, 12);
inline constexpr float kMaxFilterFrequency = 1.0f;
inline constexpr float kMaxFilterOneOverQ = 1.5f;

struct Xa2WaveFormatExtensible {
  Xa2WaveFormat format;  // tag 0xFFFE, extra_size 22
  rex::be<uint16_t> valid_bits;
  rex::be<uint32_t> channel_mask;
  uint8_t sub_format[16];
};
REX_CHECK_SIZE(Xa2WaveFormatExtensible, 40);

// What the engine reports of an output device.
struct Xa2DeviceDetails {
  rex::be<uint16_t> device_id[256];     // wide characters, terminated
  rex::be<uint16_t> display_name[256];  // wide characters, terminated
  rex::be<uint32_t> role;               // kGlobalDefaultDevice
  Xa2WaveFormatExtensible output_format;
};
REX_CHECK_OFFSET(Xa2DeviceDetails, role, 1024);
REX_CHECK_OFFSET(Xa2DeviceDetails, output_format, 1028);
REX_CHECK_SIZE(Xa2DeviceDetails, 1068);
inline constexpr uint32_t kGlobalDefaultDevice = 0xF;
inline constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

}  // namespace sdk::audio
