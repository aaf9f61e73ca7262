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
  rex::be<uint32_t> id;          // 0: none
  rex::be<int32_t> slot;         // -1 when free
  rex::be<uint32_t> state;       // SoundInstanceState
  rex::be<uint32_t> savedState;  // the state before a pause
  rex::be<uint32_t> updateWord;
  rex::be<uint32_t> pauseWord;       // 1 once paused on request [paused-once marker]
  rex::gptr<SoundElement> sound;     // the sound's parameter record [element pointer]
  rex::be<uint32_t> startParameter;  // [entry pointer]
  rex::be<float> volumeVariation;
  rex::be<float> panVariation;
  rex::be<float> pitchVariation;
  rex::be<float> panC;  // 1.0 when reset
  rex::be<float> panB;
  rex::be<uint32_t> group;           // 0..63 [priority]
  rex::be<uint32_t> priorityScaled;  // 1: a priority below 1000 is weighed times priorityScale [positional flag]
  rex::be<int32_t> channels;         // source channels of the sound
  rex::be<float> currentVolume;
  rex::be<float> currentLevel;
  rex::be<float> currentPitch;
  rex::be<uint32_t> playClock;  // time summed while playing
  rex::be<uint32_t> stopClock;  // time summed while stopping
  rex::be<float> matrix[36];    // 6 x 6, 1.0 when reset
  rex::be<float> value228;
  rex::be<float> values232[2];
  rex::be<float> priorityScale;  // 1.0 when reset
  rex::be<float> values244[2];
  uint8_t kept252[56];       // left by the reset
  rex::be<int32_t> word308;  // -1 when reset
  uint8_t kept312[24];       // left by the reset
  rex::be<float> value336;
  rex::be<float> volume;      // [caller volume] never negative
  rex::be<float> offset;      // [caller pan]
  rex::be<int32_t> mode;      // [caller pitch offset]
  rex::be<float> sendOffset;  // [caller send offset]
  rex::be<float> boundB;      // [caller filter-B bound]
  rex::be<float> boundA;      // [caller filter-A bound]
};
REX_CHECK_OFFSET(SoundLibInstance, state, 8);
REX_CHECK_OFFSET(SoundLibInstance, pauseWord, 20);
REX_CHECK_OFFSET(SoundLibInstance, sound, 24);
REX_CHECK_OFFSET(SoundLibInstance, startParameter, 28);
REX_CHECK_OFFSET(SoundLibInstance, volumeVariation, 32);
REX_CHECK_OFFSET(SoundLibInstance, panC, 44);
REX_CHECK_OFFSET(SoundLibInstance, panB, 48);
REX_CHECK_OFFSET(SoundLibInstance, group, 52);
REX_CHECK_OFFSET(SoundLibInstance, priorityScaled, 56);
REX_CHECK_OFFSET(SoundLibInstance, channels, 60);
REX_CHECK_OFFSET(SoundLibInstance, currentVolume, 64);
REX_CHECK_OFFSET(SoundLibInstance, playClock, 76);
REX_CHECK_OFFSET(SoundLibInstance, stopClock, 80);
REX_CHECK_OFFSET(SoundLibInstance, matrix, 84);
REX_CHECK_OFFSET(SoundLibInstance, value228, 228);
REX_CHECK_OFFSET(SoundLibInstance, priorityScale, 240);
REX_CHECK_OFFSET(SoundLibInstance, kept252, 252);
REX_CHECK_OFFSET(SoundLibInstance, word308, 308);
REX_CHECK_OFFSET(SoundLibInstance, kept312, 312);
REX_CHECK_OFFSET(SoundLibInstance, value336, 336);
REX_CHECK_OFFSET(SoundLibInstance, volume, 340);
REX_CHECK_OFFSET(SoundLibInstance, offset, 344);
REX_CHECK_OFFSET(SoundLibInstance, mode, 348);
REX_CHECK_OFFSET(SoundLibInstance, sendOffset, 352);
REX_CHECK_OFFSET(SoundLibInstance, boundB, 356);
REX_CHECK_OFFSET(SoundLibInstance, boundA, 360);
REX_CHECK_SIZE(SoundLibInstance, 364);

// [SoundInstanceTable]
struct SoundLibInstanceTable {
  SoundLibInstance instances[kSoundInstanceCount];
  rex::be<uint32_t> pauseAll;                      // [start-paused flag] 1: the start path pauses what it starts
  rex::be<uint32_t> pauseFilter;                   // 0: the pause-all mode pauses only pausable sounds
  rex::be<int32_t> groupLimits[kSoundGroupCount];  // [class limits]
  rex::be<uint32_t> groupModes[kSoundGroupCount];  // [class words] 0: a full group gives up one of its own
  rex::be<int32_t> groupCount;                     // [class count]
};
REX_CHECK_OFFSET(SoundLibInstanceTable, pauseAll, 69888);
REX_CHECK_OFFSET(SoundLibInstanceTable, pauseFilter, 69892);
REX_CHECK_OFFSET(SoundLibInstanceTable, groupLimits, 69896);
REX_CHECK_OFFSET(SoundLibInstanceTable, groupModes, 70152);
REX_CHECK_OFFSET(SoundLibInstanceTable, groupCount, 70408);
REX_CHECK_SIZE(SoundLibInstanceTable, 70412);
