// The state of the ducking rules: one record per rule of the settings' table
// F. These are its records and its reset, which the library's start-up uses.
#pragma once

#include <cstdint>

#include "game/sound/library/config/sound_settings.h"
#include "rex/base/byte_order.h"

struct SoundLibDuck {
  rex::be<float> level;         // the rule's current output level
  rex::be<float> triggerLevel;  // the trigger group's level seen this update
  rex::be<uint32_t> active;
  rex::be<uint32_t> wasActive;
  rex::be<uint32_t> releasing;
  rex::be<uint32_t> written;
  rex::be<int32_t> takenOverBy;  // -1 none
};
REX_CHECK_SIZE(SoundLibDuck, 28);

struct SoundLibDuckState {
  SoundLibDuck rules[kSoundDuckRules];
};
REX_CHECK_SIZE(SoundLibDuckState, 448);

// Every record: level 0.0, trigger level the level floor, flags 0, taken over -1.
void SoundLibDuckReset(uint32_t state);
// Resets the state and returns its address.
uint32_t SoundLibDuckInit(uint32_t state);
