// The audio engine's guest records: results, wave formats, the effect chain a
// voice runs, the buffer parameters an effect locks and processes with, the
// details a voice reports, and the slots of the engine's, the voices' and the
// effect's operation tables (rex::OperationTable). The records of source
// buffers, voice state, sends, filters and device details are in
// xa2_voice_records.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

namespace sdk::audio {

inline constexpr uint32_t kXa2Ok = 0;
inline constexpr uint32_t kXa2InvalidArgument = 0x80070057;
inline constexpr uint32_t kXa2OutOfMemory = 0x8007000E;
inline constexpr uint32_t kXa2NoInterface = 0x80004002;
inline constexpr uint32_t kXa2InvalidCall = 0x88960001;  // a call the voice's state or kind does not allow

inline constexpr uint16_t kWaveFormatPcm = 1;         // integer samples: 8-bit unsigned or 16-bit big-endian signed
inline constexpr uint16_t kWaveFormatFloat = 3;       // IEEE float samples
inline constexpr uint16_t kWaveFormatWma = 0x161;     // compressed: WMA packets (xWMA)
inline constexpr uint16_t kWaveFormatWmaPro = 0x162;  // compressed: WMA Pro packets (xWMA)
inline constexpr uint16_t kWaveFormatXma2 = 0x166;    // compressed: XMA2 blocks of 2048-byte packets
inline constexpr uint32_t kBufferValid = 1;           // process buffer flags: 0 silent, 1 valid
inline constexpr uint32_t kMaxVoiceChannels = 6;

struct Xa2WaveFormat {
  rex::be<uint16_t> format_tag;
  rex::be<uint16_t> channels;
  rex::be<uint32_t> samples_per_second;
  rex::be<uint32_t> bytes_per_second;
  rex::be<uint16_t> block_align;
  rex::be<uint16_t> bits_per_sample;
  rex::be<uint16_t> extra_size;
};
REX_CHECK_OFFSET(Xa2WaveFormat, channels, 2);
REX_CHECK_OFFSET(Xa2WaveFormat, bits_per_sample, 14);
REX_CHECK_SIZE(Xa2WaveFormat, 18);

// One buffer of the parameters of lock for process.
struct Xa2LockParams {
  rex::gptr<Xa2WaveFormat> format;
  rex::be<uint32_t> max_frames;  // the most frames one process call will carry
};
REX_CHECK_SIZE(Xa2LockParams, 8);

// One buffer of the parameters of process.
struct Xa2ProcessParams {
  rex::be<uint32_t> buffer;
  rex::be<uint32_t> flags;  // kBufferValid or 0 (silent)
  rex::be<uint32_t> valid_frames;
};
REX_CHECK_SIZE(Xa2ProcessParams, 12);

struct Xa2EffectDescriptor {
  rex::be<uint32_t> effect;
  rex::be<uint32_t> initial_state;  // 1: enabled
  rex::be<uint32_t> output_channels;
};
REX_CHECK_SIZE(Xa2EffectDescriptor, 12);

struct Xa2EffectChain {
  rex::be<uint32_t> count;
  rex::gptr<Xa2EffectDescriptor> descriptors;  // count descriptors
};
REX_CHECK_SIZE(Xa2EffectChain, 8);

// The extension of an XMA2 format record (tag kWaveFormatXma2, extra_size 34)
// after the 18 bytes of Xa2WaveFormat.
struct Xa2Xma2Extension {
  rex::be<uint16_t> streams;
  rex::be<uint32_t> channel_mask;
  rex::be<uint32_t> samples_encoded;
  rex::be<uint32_t> bytes_per_block;
  rex::be<uint32_t> play_begin;
  rex::be<uint32_t> play_length;
  rex::be<uint32_t> loop_begin;   // format +40
  rex::be<uint32_t> loop_length;  // format +44
  uint8_t loop_count;
  uint8_t encoder_version;
  rex::be<uint16_t> block_count;
};
REX_CHECK_SIZE(Xa2Xma2Extension, 34);

struct Xa2VoiceDetails {
  rex::be<uint32_t> creation_flags;
  rex::be<uint32_t> input_channels;
  rex::be<uint32_t> input_sample_rate;
};
REX_CHECK_SIZE(Xa2VoiceDetails, 12);

// Engine operations: (engine, ...).
enum Xa2EngineSlot : uint32_t {
  kEngineRelease = 0,               // () -> new reference count
  kEngineCreateMasteringVoice = 1,  // (channels, rate, flags, device, chain) -> voice or 0
  kEngineCreateSourceVoice = 2,     // (out voice word, format, flags, max frequency ratio (float), callback 0,
                                    //  Xa2SendList* or 0, chain or 0) -> result
  kEngineCreateSubmixVoice = 3,     // (out voice word, channels, rate, flags, stage, Xa2SendList* or 0, chain or 0)
                                    //  -> result
  kEngineCommitChanges = 4,         // (operation set, kXa2CommitAll for every set) -> result
  kEngineGetDeviceDetails = 5,      // (device index, Xa2DeviceDetails*) -> result
  kEngineStopEngine = 6,            // ()
  kEngineSlotCount = 7,
};

// Operations of every voice: (voice, ...). The operation set argument is
// kXa2CommitNow or the set whose changes wait for kEngineCommitChanges.
enum Xa2VoiceSlot : uint32_t {
  kVoiceGetDetails = 0,                 // (details)
  kVoiceSetEffectChain = 1,             // (chain or 0) -> result
  kVoiceEnableEffect = 2,               // (index, operation set) -> result
  kVoiceDisableEffect = 3,              // (index, operation set) -> result
  kVoiceDestroy = 4,                    // ()
  kVoiceSetVolume = 5,                  // (volume (float), operation set) -> result
  kVoiceSetOutputMatrix = 6,            // (destination, source channels, destination channels, matrix, operation set)
  kVoiceSetOutputFilterParameters = 7,  // (destination, Xa2FilterParameters*, operation set) -> result
  kVoiceSetEffectParameters = 8,        // (index, parameters, size, operation set) -> result
  kVoiceSlotCount = 9,
  // Source voices only.
  kSourceStart = 9,               // (flags 0, operation set) -> result
  kSourceStop = 10,               // (flags 0 or kPlayTails, operation set) -> result
  kSourceSubmitBuffer = 11,       // (Xa2Buffer*, Xa2BufferWma* or 0) -> result
  kSourceFlushBuffers = 12,       // () -> result
  kSourceGetState = 13,           // (Xa2VoiceState*, 0 or kVoiceNoSamplesPlayed)
  kSourceSetFrequencyRatio = 14,  // (ratio (float), operation set) -> result
  kSourceVoiceSlotCount = 15,
};

// Effect operations: (effect, ...).
enum Xa2EffectSlot : uint32_t {
  kEffectQueryInterface = 0,      // (16-byte id, result) -> result
  kEffectAddReference = 1,        // () -> new count
  kEffectRelease = 2,             // () -> new count
  kEffectFrameCount = 3,          // (input frames) -> output frames
  kEffectLockForProcess = 4,      // (input count, Xa2LockParams*, output count, Xa2LockParams*) -> result
  kEffectUnlockForProcess = 5,    // ()
  kEffectProcess = 6,             // (input count, Xa2ProcessParams*, output count, Xa2ProcessParams*, enabled)
  kEffectDeletingDestructor = 7,  // (flags) -> effect
  kEffectSetParameters = 8,       // (parameters, size) -> result; 0 in the table of an effect without parameters
  kEffectSlotCount = 9,
};

}  // namespace sdk::audio
