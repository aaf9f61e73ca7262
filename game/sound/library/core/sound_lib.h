// The sound library's interface: start-up over its own audio engine with the
// settings data, shutdown, the data slots banks are loaded into, the master
// volume and the output mode. Every entry returns 0 or a code of
// sound_lib_codes.h, and runs on the thread that started the library.
#pragma once

#include <cstdint>

// Starts the library with the settings data of `size` bytes: the engine
// block, the audio engine with its mastering voice, the manager block and its
// tables, the settings applied, then the effect buses with their reverb
// presets. kSoundLibAlreadyStarted while started; kSoundLibFailed without
// memory or engine; a settings code. A failure releases all it made.
uint32_t SoundLibInit(uint32_t settings, uint32_t size);
// Stops every voice and releases everything; kSoundLibNotStarted.
uint32_t SoundLibShutdown();
// Loads the bank of `size` bytes into the lowest empty slot and writes the
// slot to `out_slot` (may be 0; -1 on failure).
uint32_t SoundLibSlotAlloc(uint32_t bank, uint32_t out_slot, uint32_t size);
// Writes the slot's status (a first report of a new slot turns 1 into 3);
// kSoundLibNullStatus; kSoundLibBadSlot (the status reads -1).
uint32_t SoundLibSlotStatus(int32_t slot, uint32_t out_status);
// Cuts every instance of the slot, drops its queued starts and empties it.
uint32_t SoundLibSlotRelease(int32_t slot);
// Stops and releases voice i; kSoundLibBadInstance for no voice i.
uint32_t SoundVoiceStop(int32_t index);
// The library's globals at program start: the effect bus count and the speaker layout.
void SoundLibStaticInit();
