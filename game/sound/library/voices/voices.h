// The operations on the library's voice records. A record is free or set up
// (created 1); a set-up record holds at most one source voice of the
// library's engine, made with its whole wave submitted at set-up, and sounds
// once started. Results: 0, -1 failure, -2 not set up, -3 unsupported wave.
// Every engine call applies at once (operation set 0).
#pragma once

#include <cstdint>

// Voice table.
// [SoundVoicePoolInit] Owner 0, every voice initialised.
void SoundLibVoiceTableInit(uint32_t table);
// The owner (the word at owner_word) in the table and every voice, voice k with index k; 0.
uint32_t SoundLibVoiceTableAttach(uint32_t table, uint32_t owner_word);
// [SoundVoicePoolFinal] Destroys every voice, 191 down to 0.
void SoundLibVoiceTableDestroy(uint32_t table);
// Polls every voice, 0 to 191; 1.
uint32_t SoundLibVoiceTablePoll(uint32_t table);
// [SoundVoiceGet] The record of voice `index`, or 0 outside 0..191.
uint32_t SoundLibVoiceGet(uint32_t table, uint32_t index);

// One record.
void SoundLibVoiceInit(uint32_t record);
uint32_t SoundLibVoiceAttach(uint32_t record, uint32_t owner_word, int32_t index);
// [SoundVoiceCreate] Releases the record's old voice and sets it up for wave
// `wave_index` of kind `wave_type` (1 PCM, 8 XMA2, 10 WMA); loop words A and
// B are the PCM loop in bytes, B the WMA packet-table offset.
int32_t SoundLibVoiceSetup(uint32_t record, int32_t wave_type, int32_t wave_index, uint32_t music, uint32_t loop_a,
                           uint32_t loop_b);
int32_t SoundLibVoicePlayPcm(uint32_t record, int32_t wave_index, uint32_t music, uint32_t loop_begin,
                             uint32_t loop_length);
int32_t SoundLibVoicePlayXma(uint32_t record, int32_t wave_index, uint32_t music);
int32_t SoundLibVoicePlayWma(uint32_t record, int32_t wave_index, uint32_t music, uint32_t packet_table);
// Creates a source voice for the format record into the word at `voice_word`,
// sending to the mastering voice and the send voice (both filtered).
int32_t SoundLibVoiceCreate(uint32_t record, uint32_t voice_word, uint32_t format, uint32_t music);
// Submits one buffer of the whole data, looped forever when loop_length is not 0.
int32_t SoundLibVoiceSubmit(uint32_t record, uint32_t data, uint32_t length, uint32_t loop_begin, uint32_t loop_length,
                            uint32_t wma_packets);
// [SoundVoicePlay]
int32_t SoundLibVoiceStart(uint32_t record);
int32_t SoundLibVoicePause(uint32_t record);
// [SoundVoiceStopDestroy] Stops and destroys the source voice.
int32_t SoundLibVoiceStop(uint32_t record);
void SoundLibVoiceDestroy(uint32_t record);
void SoundLibVoiceRelease(uint32_t record);
// [SoundVoiceCheckInUse] 0 when set up, else -2.
int32_t SoundLibVoiceCheck(uint32_t record);
// [SoundVoiceInUse]
uint32_t SoundLibVoiceIsCreated(uint32_t record);
// [SoundVoiceIsPlaying] 1 while the last poll saw buffers queued.
uint32_t SoundLibVoiceHasQueued(uint32_t record);
// Reads the source voice's state; a voice with nothing queued is destroyed.
void SoundLibVoicePoll(uint32_t record);

// Parameters.
int32_t SoundLibVoiceSetVolume(uint32_t record, float volume);
int32_t SoundLibVoiceSetPitch(uint32_t record, float pitch);
// [SoundVoiceSetSends]
void SoundLibVoiceSetSendLevels(uint32_t record, float send, float second);
// [SoundVoiceSetSendBus]
int32_t SoundLibVoiceSetSendTarget(uint32_t record, int32_t bus);
// [SoundVoiceSetFilterA, SoundVoiceSetFilterB]
int32_t SoundLibVoiceSetLowPass(uint32_t record, float value);
int32_t SoundLibVoiceSetHighPass(uint32_t record, float value);
// [SoundVoiceApplyMatrix] The output matrix from `levels` (source channels by
// `outputs` levels), the send matrix and the output filters.
int32_t SoundLibVoiceSetOutput(uint32_t record, uint32_t levels, int32_t outputs, int32_t channels);
