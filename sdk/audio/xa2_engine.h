// The platform's audio engine: Xa2Create makes an engine object whose table
// holds release, the creation of mastering, source and submix voices, commit
// changes, the output device's details and stop (slots in xa2_records.h).
// Voices are in xa2_voices.h. Every engine alive is mixed with the others
// into the one desktop output (mix/output_pump.h).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "sdk/audio/xa2_records.h"

namespace sdk::audio {

struct Xa2EngineRecord {
  rex::be<uint32_t> table;
  rex::be<uint32_t> references;
  rex::be<uint32_t> mastering_voice;  // 0 while there is none
};

struct Xa2VoiceRecord {
  rex::be<uint32_t> table;
  rex::be<uint32_t> engine;
  Xa2VoiceDetails details;
};

// The engine, or 0 (logged) without memory. The processor mask is not used:
// the host schedules the mixing thread.
uint32_t Xa2Create(uint32_t flags, uint32_t processor_mask);

// Engine operations.
// The last release destroys the voices still alive (logged) and the engine.
uint32_t Xa2EngineRelease(uint32_t engine);
// Channels 0 and rate 0 take the output's; a voice is refused (0, logged)
// when the engine has one already, for more than kMaxVoiceChannels channels,
// for a rate other than the output's, a device other than 0, or a refused chain.
uint32_t Xa2EngineCreateMasteringVoice(uint32_t engine, uint32_t channels, uint32_t rate, uint32_t flags,
                                       uint32_t device, uint32_t chain);
// Writes the new voice to `out`; kXa2InvalidArgument (logged, `out` 0) for a
// format the engine does not play, a ratio outside its limits, a callback, or
// a refused send list or chain.
uint32_t Xa2EngineCreateSourceVoice(uint32_t engine, uint32_t out, uint32_t format, uint32_t flags, float max_ratio,
                                    uint32_t callback, uint32_t send_list, uint32_t chain);
// A submix voice of 1 to kMaxVoiceChannels channels at the output's rate.
uint32_t Xa2EngineCreateSubmixVoice(uint32_t engine, uint32_t out, uint32_t channels, uint32_t rate, uint32_t flags,
                                    uint32_t stage, uint32_t send_list, uint32_t chain);
// Applies the changes made with `operation_set` (kXa2CommitAll: every set).
uint32_t Xa2EngineCommitChanges(uint32_t engine, uint32_t operation_set);
// Device 0 is the desktop output (its channels and rate, 32-bit float).
uint32_t Xa2EngineGetDeviceDetails(uint32_t engine, uint32_t index, uint32_t details);
// The engine stops rendering: its voices stand still and it is silent.
void Xa2EngineStopEngine(uint32_t engine);

// Ends the mixing thread (the runtime calls it as it goes); the engines'
// objects stay valid.
void Xa2StopProcessing();
// The host's music volume (0 to 1): the gain of voices made with kVoiceMusic.
void Xa2SetMusicVolume(float volume);

}  // namespace sdk::audio
