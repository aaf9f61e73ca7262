// The sound driver's record in the system work block: its 64 voices, its 16
// sequence slots (each a bank, a key map and the sound parameters of its
// MIDI channels) and the walk over one slot or all of them.
#pragma once

#include <cstdint>

#include "game/render/work/system_work.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kDriverSlotCount = 16;
inline constexpr int32_t kDriverVoiceCount = 64;
inline constexpr int32_t kKeyMapRows = 16;
inline constexpr int32_t kKeyMapKeys = 64;
inline constexpr int32_t kSoundParamCount = 256;
inline constexpr uint32_t kSlotReady = 3;  // lib_status of a bank the library has ready

enum SequencePlayState : int32_t { kSequenceStopped = 0, kSequencePlaying = 1, kSequencePaused = 2 };

struct DriverVoice {
  rex::be<int32_t> slot;          // +0
  rex::be<int32_t> sound;         // +4
  rex::be<uint32_t> instance_id;  // +8
  rex::be<float> volume_factor;   // +12 stored, not read again
  uint8_t in_use;                 // +16
  uint8_t unused_17[3];
  rex::be<uint32_t> start_frame;  // +20
};
REX_CHECK_SIZE(DriverVoice, 24);

struct SoundParamEntry {
  rex::be<int32_t> index;    // +0
  rex::be<float> volume;     // +4 set by controller 7
  rex::be<float> pan;        // +8 set by controller 10
  rex::be<int32_t> pitch;    // +12 set by pitch bend
  rex::be<int32_t> program;  // +16 entries 0..15: the key-map row of MIDI channel n
};
REX_CHECK_SIZE(SoundParamEntry, 20);

struct SoundDriver;

struct SequenceRecord {
  rex::gptr<SoundDriver> driver;                         // +0
  rex::be<int32_t> slot_index;                           // +4
  rex::be<float> volume;                                 // +8
  rex::be<int32_t> lib_slot;                             // +12
  rex::be<uint32_t> lib_status;                          // +16
  rex::be<uint32_t> bank_data;                           // +20
  rex::be<int32_t> play_state;                           // +24 SequencePlayState
  rex::be<uint32_t> sequence_work;                       // +28
  rex::be<uint32_t> sequence_started;                    // +32
  rex::be<int32_t> delay_frames;                         // +36 -n: the next update advances n frames at once
  rex::be<int32_t> key_counts[kKeyMapRows];              // +40
  rex::be<int32_t> key_notes[kKeyMapRows][kKeyMapKeys];  // +104
  SoundParamEntry sound_params[kSoundParamCount];        // +4200
};
REX_CHECK_SIZE(SequenceRecord, 9320);
REX_CHECK_OFFSET(SequenceRecord, key_counts, 40);
REX_CHECK_OFFSET(SequenceRecord, key_notes, 104);
REX_CHECK_OFFSET(SequenceRecord, sound_params, 4200);

struct SoundDriver {
  DriverVoice voices[kDriverVoiceCount];  // +0
  rex::be<uint32_t> unused_1536;          // +1536
  uint8_t initialised;                    // +1540
  uint8_t unused_1541[3];
  rex::be<int32_t> loading_slot;           // +1544 -1 when none
  SequenceRecord slots[kDriverSlotCount];  // +1548
  rex::be<uint32_t> frame_counter;         // +150668
};
REX_CHECK_SIZE(SoundDriver, kSoundDriverSize);
REX_CHECK_OFFSET(SoundDriver, loading_slot, 1544);
REX_CHECK_OFFSET(SoundDriver, slots, 1548);
REX_CHECK_OFFSET(SoundDriver, frame_counter, 150668);

// The driver record of the system work block at `work`.
inline SoundDriver& SystemWorkSoundDriver(uint32_t work) {
  return *rex::GuestPtr<SoundDriver>(rex::GuestAddressOf(SystemWorkAt(work).sound_driver));
}

// A per-slot operation: (driver, the slot's record, slot, argument, value).
using SoundSlotHandler = void (*)(SoundDriver&, SequenceRecord&, int32_t, int32_t, float);
// Calls the handler for the slot, or for every slot in order for -1; other slots are refused with a logged error.
void SoundSequenceForEach(SoundDriver& driver, int32_t slot, int32_t arg, SoundSlotHandler handler, float value);
// The slot's record, or null (with a logged error naming `operation`) outside 0..15.
SequenceRecord* SoundDriverSlot(SoundDriver& driver, int32_t slot, const char* operation);
