// What the driver does with the sounds of a ready slot: starting a sound as a
// sound-library instance (at most once in four frames for one sound of one
// slot), the table of instances it started, their stop, cut, pan and pitch,
// the slot's sequence start and stop, the slot volume, the master volume and
// the output mode.
#pragma once

#include <cstdint>

#include "game/sound/driver/driver_slots.h"

// Starts sound `sound` of the slot with the factor and pan (by address) and the pitch offset.
void SoundSequencePlay(SoundDriver& driver, int32_t slot, int32_t sound, float volume_factor, float pan, int32_t pitch);
// Releases the alive voices of the slot (-1: every slot) that play `sound` (-1: any).
void SoundSequenceStopVoices(SoundDriver& driver, int32_t slot, int32_t sound);
// Cuts every voice of the slot (-1: every slot) and stops its sequence.
void SoundSequenceKill(SoundDriver& driver, int32_t slot);
// Sets the pan of every alive voice of the slot (-1: every slot).
void SoundSequenceSetPan(SoundDriver& driver, int32_t slot, float pan);
// Starts or resumes the slot's sequence (-1: every slot).
void SoundSequenceStart(SoundDriver& driver, int32_t slot);
// The slot volume of later starts, when the slot's bank is ready.
void SoundSequenceSetVolume(SoundDriver& driver, int32_t slot, float volume);
// Writes the slot volume to the f32 at `out` when the bank is ready.
void SoundSequenceGetVolume(SoundDriver& driver, int32_t slot, uint32_t out);
// The master volume through the volume curve, while initialised; not stored.
void SoundDriverSetMasterVolume(SoundDriver& driver, float volume);
void SoundDriverSetOutputMode(SoundDriver& driver, int32_t mode);

// The per-slot handlers (SoundSlotHandler).
void SoundVoiceStopHandler(SoundDriver& driver, SequenceRecord& record, int32_t slot, int32_t sound, float);
void SoundVoiceKillHandler(SoundDriver& driver, SequenceRecord& record, int32_t slot, int32_t sound, float);
void SoundVoicePanHandler(SoundDriver& driver, SequenceRecord& record, int32_t slot, int32_t, float pan);
// Sets the pitch offset of every alive voice of the slot.
void SoundVoicePitchHandler(SoundDriver& driver, SequenceRecord& record, int32_t slot, int32_t pitch);
void SoundSequenceStartHandler(SoundDriver& driver, SequenceRecord& record, int32_t slot, int32_t, float);
void SoundSequenceStopHandler(SoundDriver& driver, SequenceRecord& record, int32_t slot, int32_t, float);
