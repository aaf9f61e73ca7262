// The sound driver held in the system work block: 16 sequence slots, each
// with a sound bank registered with the sound library, a key map that ties
// MIDI notes to the bank's sounds and optionally a parsed MIDI file; the
// table of the library instances the driver started; and the per-frame tick
// that advances the library and the playing sequences. The record itself is
// driver/driver_slots.h.
#pragma once

#include <cstdint>

#include "game/sound/driver/driver_slots.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// What a load command asks the driver to load into a slot (0 addresses: that part is absent).
struct SoundLoadRequest {
  rex::be<int32_t> slot;
  rex::be<uint32_t> bank_data;
  rex::be<uint32_t> key_map_text;
  rex::be<uint32_t> midi_data;
  rex::be<uint32_t> bank_size;
  rex::be<uint32_t> key_map_size;
  rex::be<uint32_t> midi_size;
};
REX_CHECK_SIZE(SoundLoadRequest, 28);

// Library ticks so far: every third tick is 16 ms, the others 17.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSoundTickCount);

// The start state: no voice, not initialised, no slot loading, every slot empty.
void SoundDriverReset(uint32_t driver);
// The per-slot part of the reset.
void SequenceRecordInit(uint32_t record);
// Starts the sound library with the settings data and selects output mode 1; the library's code.
int32_t SoundDriverInit(uint32_t driver, uint32_t settings, uint32_t size);
// Releases every slot's bank and sequence and shuts the library down (when initialised).
void SoundDriverShutdown(uint32_t driver);
// Loads the bank (with its key map) and the MIDI file the request names into its slot.
void SoundLoadSequence(uint32_t driver, uint32_t request);
// Per-frame: the loading bank's status (0 into `load_state_word` once ready), the library tick, the sequences.
void SoundDriverUpdate(uint32_t driver, uint32_t load_state_word);
