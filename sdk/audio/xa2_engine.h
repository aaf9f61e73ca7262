// The platform's audio engine: Xa2Create makes an engine object whose table
// holds release and create-mastering-voice; the mastering voice's table holds
// its details, set effect chain, enable and disable effect, and destroy
// (slots in xa2_records.h). Each engine has its processing thread
// (xa2_processor.h) from creation to its last release.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "sdk/audio/xa2_records.h"

namespace sdk::audio {

struct Xa2EngineRecord {
  rex::be<uint32_t> table;
  rex::be<uint32_t> references;
  rex::be<uint32_t> masteringVoice;  // 0 while there is none
};

struct Xa2VoiceRecord {
  rex::be<uint32_t> table;
  rex::be<uint32_t> engine;
  Xa2VoiceDetails details;
};

// The engine, or 0 (logged) without memory. The processor mask is not used:
// the host schedules the processing thread.
uint32_t Xa2Create(uint32_t flags, uint32_t processor_mask);

// Engine operations.
uint32_t Xa2EngineRelease(uint32_t engine);
// Channels 0 and rate 0 take the output's; a voice is refused (0, logged)
// when the engine has one already, for more than kMaxVoiceChannels channels,
// for a rate other than the output's, a device other than 0, or a refused chain.
uint32_t Xa2EngineCreateMasteringVoice(uint32_t engine, uint32_t channels, uint32_t rate, uint32_t flags,
                                       uint32_t device, uint32_t chain);

// Voice operations. Operation sets take effect at once.
void Xa2VoiceGetDetails(uint32_t voice, uint32_t details);
uint32_t Xa2VoiceSetEffectChain(uint32_t voice, uint32_t chain);
uint32_t Xa2VoiceEnableEffect(uint32_t voice, uint32_t index, uint32_t operation_set);
uint32_t Xa2VoiceDisableEffect(uint32_t voice, uint32_t index, uint32_t operation_set);
void Xa2VoiceDestroy(uint32_t voice);

// Ends every engine's processing thread (the runtime calls it as it goes);
// the engines' objects stay valid.
void Xa2StopProcessing();

}  // namespace sdk::audio
