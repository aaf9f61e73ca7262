// The operations of the engine's voices (tables in xa2_records.h). Changes
// made with an operation set other than kXa2CommitNow wait for the engine's
// commit; the arguments are checked, and the result given, at the call.
#pragma once

#include <cstdint>

namespace sdk::audio {

// Every voice.
void Xa2VoiceGetDetails(uint32_t voice, uint32_t details);
uint32_t Xa2VoiceSetEffectChain(uint32_t voice, uint32_t chain);
uint32_t Xa2VoiceEnableEffect(uint32_t voice, uint32_t index, uint32_t operation_set);
uint32_t Xa2VoiceDisableEffect(uint32_t voice, uint32_t index, uint32_t operation_set);
// Destroys the voice; sends that name it carry nothing from then on (logged).
void Xa2VoiceDestroy(uint32_t voice);
uint32_t Xa2VoiceSetVolume(uint32_t voice, float volume, uint32_t operation_set);
// `matrix` holds destination_channels rows of source_channels levels; given
// for another layout than the destination's, it is folded onto it.
uint32_t Xa2VoiceSetOutputMatrix(uint32_t voice, uint32_t destination, uint32_t source_channels,
                                 uint32_t destination_channels, uint32_t matrix, uint32_t operation_set);
uint32_t Xa2VoiceSetOutputFilterParameters(uint32_t voice, uint32_t destination, uint32_t parameters,
                                           uint32_t operation_set);
uint32_t Xa2VoiceSetEffectParameters(uint32_t voice, uint32_t index, uint32_t parameters, uint32_t size,
                                     uint32_t operation_set);

// Source voices.
uint32_t Xa2SourceStart(uint32_t voice, uint32_t flags, uint32_t operation_set);
uint32_t Xa2SourceStop(uint32_t voice, uint32_t flags, uint32_t operation_set);
// Queues a buffer (at most kMaxQueuedBuffers); a compressed wave is decoded
// here, and one that fails to decode is logged and plays as silence.
uint32_t Xa2SourceSubmitBuffer(uint32_t voice, uint32_t buffer, uint32_t wma);
uint32_t Xa2SourceFlushBuffers(uint32_t voice);
void Xa2SourceGetState(uint32_t voice, uint32_t state, uint32_t flags);
uint32_t Xa2SourceSetFrequencyRatio(uint32_t voice, float ratio, uint32_t operation_set);

}  // namespace sdk::audio
