// The audio engine's guest records: wave formats, the effect chain a voice
// runs, the buffer parameters an effect locks and processes with, the
// details a voice reports, and the slots of the engine's, the voice's and
// the effect's operation tables (rex::OperationTable).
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

inline constexpr uint16_t kWaveFormatFloat = 3;  // IEEE float samples
inline constexpr uint32_t kBufferValid = 1;      // process buffer flags: 0 silent, 1 valid
inline constexpr uint32_t kMaxVoiceChannels = 6;

struct Xa2WaveFormat {
  rex::be<uint16_t> formatTag;
  rex::be<uint16_t> channels;
  rex::be<uint32_t> samplesPerSecond;
  rex::be<uint32_t> bytesPerSecond;
  rex::be<uint16_t> blockAlign;
  rex::be<uint16_t> bitsPerSample;
  rex::be<uint16_t> extraSize;
};
REX_CHECK_OFFSET(Xa2WaveFormat, channels, 2);
REX_CHECK_OFFSET(Xa2WaveFormat, bitsPerSample, 14);
REX_CHECK_SIZE(Xa2WaveFormat, 18);

// One buffer of the parameters of lock for process.
struct Xa2LockParams {
  rex::gptr<Xa2WaveFormat> format;
  rex::be<uint32_t> maxFrames;  // the most frames one process call will carry
};
REX_CHECK_SIZE(Xa2LockParams, 8);

// One buffer of the parameters of process.
struct Xa2ProcessParams {
  rex::be<uint32_t> buffer;
  rex::be<uint32_t> flags;  // kBufferValid or 0 (silent)
  rex::be<uint32_t> validFrames;
};
REX_CHECK_SIZE(Xa2ProcessParams, 12);

struct Xa2EffectDescriptor {
  rex::be<uint32_t> effect;
  rex::be<uint32_t> initialState;  // 1: enabled
  rex::be<uint32_t> outputChannels;
};
REX_CHECK_SIZE(Xa2EffectDescriptor, 12);

struct Xa2EffectChain {
  rex::be<uint32_t> count;
  rex::gptr<Xa2EffectDescriptor> descriptors;  // count descriptors
};
REX_CHECK_SIZE(Xa2EffectChain, 8);

struct Xa2VoiceDetails {
  rex::be<uint32_t> creationFlags;
  rex::be<uint32_t> inputChannels;
  rex::be<uint32_t> inputSampleRate;
};
REX_CHECK_SIZE(Xa2VoiceDetails, 12);

// Engine operations: (engine, ...).
enum Xa2EngineSlot : uint32_t {
  kEngineRelease = 0,               // () -> new reference count
  kEngineCreateMasteringVoice = 1,  // (channels, rate, flags, device, chain) -> voice or 0
  kEngineSlotCount = 2,
};

// Voice operations: (voice, ...).
enum Xa2VoiceSlot : uint32_t {
  kVoiceGetDetails = 0,      // (details)
  kVoiceSetEffectChain = 1,  // (chain or 0) -> result
  kVoiceEnableEffect = 2,    // (index, operation set) -> result
  kVoiceDisableEffect = 3,   // (index, operation set) -> result
  kVoiceDestroy = 4,         // ()
  kVoiceSlotCount = 5,
};

// Effect operations: (effect, ...).
enum Xa2EffectSlot : uint32_t {
  kEffectQueryInterface = 0,     // (16-byte id, result) -> result
  kEffectAddReference = 1,       // () -> new count
  kEffectRelease = 2,            // () -> new count
  kEffectFrameCount = 3,         // (input frames) -> output frames
  kEffectLockForProcess = 4,     // (input count, Xa2LockParams*, output count, Xa2LockParams*) -> result
  kEffectUnlockForProcess = 5,   // ()
  kEffectProcess = 6,            // (input count, Xa2ProcessParams*, output count, Xa2ProcessParams*, enabled)
  kEffectDeletingDestructor = 7, // (flags) -> effect
  kEffectSlotCount = 8,
};

}  // namespace sdk::audio
