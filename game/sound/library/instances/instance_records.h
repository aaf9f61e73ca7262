// The library's 192 sound instances (instance k is played by voice k) and
// the table's tail: the pause-all words and the per-group instance limits.
#pragma once

#include <cstdint>

#include "game/sound/library/banks/bank_records.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

inline constexpr int32_t kSoundInstanceCount = 192;
inline constexpr int32_t kSoundGroupCount = 64;
// A priority from this value up is never scaled.
inline constexpr int32_t kSoundUnscaledPriority = 1000;

enum SoundInstanceState : uint32_t {
  kSoundInstanceFree = 0,
  kSoundInstancePlaying = 1,
  kSoundInstanceStarting = 2,  // waiting for its voice
  kSoundInstanceFinished = 3,  // counts as free
  kSoundInstanceStopping = 4,  // stop requested, the stop clock runs
  kSoundInstancePaused = 5,    // the previous state saved
  kSoundInstanceHeld = 6,      // kept by reset, stop and synchronisation
};

// The fields described as the instance update's belong to the per-instance
// update of the library core; the instance routines only reset them. The
// comments give the names the core's description uses.
struct SoundLibInstance {
  rex::be<uint32_t> id;           // 0: none
  rex::be<int32_t> slot;          // -1 when free
  rex::be<uint32_t> state;        // SoundInstanceState
  rex::be<uint32_t> saved_state;  // the state before a pause
  rex::be<uint32_t> update_word;
  rex::be<uint32_t> pause_word;       // 1 once paused on request [paused-once marker]
  rex::gptr<SoundElement> sound;      // the sound's parameter record [element pointer]
  rex::be<uint32_t> start_parameter;  // [entry pointer]
  rex::be<float> volume_variation;
  rex::be<float> pan_variation;
  rex::be<float> pitch_variation;
  rex::be<float> pan_c;  // 1.0 when reset
  rex::be<float> pan_b;
  rex::be<uint32_t> group;            // 0..63 [priority]
  rex::be<uint32_t> priority_scaled;  // 1: a priority below 1000 is weighed times priority_scale [positional flag]
  rex::be<int32_t> channels;          // source channels of the sound
  rex::be<float> current_volume;
  rex::be<float> current_level;
  rex::be<float> current_pitch;
  rex::be<uint32_t> play_clock;  // time summed while playing
  rex::be<uint32_t> stop_clock;  // time summed while stopping
  rex::be<float> matrix[36];     // 6 x 6, 1.0 when reset
  rex::be<float> value228;
  rex::be<float> values232[2];
  rex::be<float> priority_scale;  // 1.0 when reset
  rex::be<float> values244[2];
  uint8_t kept252[56];       // left by the reset
  rex::be<int32_t> word308;  // -1 when reset
  uint8_t kept312[24];       // left by the reset
  rex::be<float> value336;
  rex::be<float> volume;       // [caller volume] never negative
  rex::be<float> offset;       // [caller pan]
  rex::be<int32_t> mode;       // [caller pitch offset]
  rex::be<float> send_offset;  // [caller send offset]
  rex::be<float> bound_b;      // [caller filter-B bound]
  rex::be<float> bound_a;      // [caller filter-A bound]
};
REX_CHECK_OFFSET(SoundLibInstance, state, 8);
REX_CHECK_OFFSET(SoundLibInstance, pause_word, 20);
REX_CHECK_OFFSET(SoundLibInstance, sound, 24);
REX_CHECK_OFFSET(SoundLibInstance, start_parameter, 28);
REX_CHECK_OFFSET(SoundLibInstance, volume_variation, 32);
REX_CHECK_OFFSET(SoundLibInstance, pan_c, 44);
REX_CHECK_OFFSET(SoundLibInstance, pan_b, 48);
REX_CHECK_OFFSET(SoundLibInstance, group, 52);
REX_CHECK_OFFSET(SoundLibInstance, priority_scaled, 56);
REX_CHECK_OFFSET(SoundLibInstance, channels, 60);
REX_CHECK_OFFSET(SoundLibInstance, current_volume, 64);
REX_CHECK_OFFSET(SoundLibInstance, play_clock, 76);
REX_CHECK_OFFSET(SoundLibInstance, stop_clock, 80);
REX_CHECK_OFFSET(SoundLibInstance, matrix, 84);
REX_CHECK_OFFSET(SoundLibInstance, value228, 228);
REX_CHECK_OFFSET(SoundLibInstance, priority_scale, 240);
REX_CHECK_OFFSET(SoundLibInstance, kept252, 252);
REX_CHECK_OFFSET(SoundLibInstance, word308, 308);
REX_CHECK_OFFSET(SoundLibInstance, kept312, 312);
REX_CHECK_OFFSET(SoundLibInstance, value336, 336);
REX_CHECK_OFFSET(SoundLibInstance, volume, 340);
REX_CHECK_OFFSET(SoundLibInstance, offset, 344);
REX_CHECK_OFFSET(SoundLibInstance, mode, 348);
REX_CHECK_OFFSET(SoundLibInstance, send_offset, 352);
REX_CHECK_OFFSET(SoundLibInstance, bound_b, 356);
REX_CHECK_OFFSET(SoundLibInstance, bound_a, 360);
REX_CHECK_SIZE(SoundLibInstance, 364);

// [SoundInstanceTable]
struct SoundLibInstanceTable {
  SoundLibInstance instances[kSoundInstanceCount];
  rex::be<uint32_t> pause_all;                      // [start-paused flag] 1: the start path pauses what it starts
  rex::be<uint32_t> pause_filter;                   // 0: the pause-all mode pauses only pausable sounds
  rex::be<int32_t> group_limits[kSoundGroupCount];  // [class limits]
  rex::be<uint32_t> group_modes[kSoundGroupCount];  // [class words] 0: a full group gives up one of its own
  rex::be<int32_t> group_count;                     // [class count]
};
// The table record at `table`.
inline SoundLibInstanceTable& SoundLibInstanceTableAt(uint32_t table) {
  return *rex::GuestPtr<SoundLibInstanceTable>(table);
}
REX_CHECK_OFFSET(SoundLibInstanceTable, pause_all, 69888);
REX_CHECK_OFFSET(SoundLibInstanceTable, pause_filter, 69892);
REX_CHECK_OFFSET(SoundLibInstanceTable, group_limits, 69896);
REX_CHECK_OFFSET(SoundLibInstanceTable, group_modes, 70152);
REX_CHECK_OFFSET(SoundLibInstanceTable, group_count, 70408);
REX_CHECK_SIZE(SoundLibInstanceTable, 70412);
