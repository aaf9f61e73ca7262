// Ducking: one state record per rule of the settings' table F [dynamic-mix
// rules]. Once per update the rules measure the level of their trigger group
// and ramp a level that becomes the extra volume of their category.
#pragma once

#include <cstdint>

#include "game/sound/library/config/sound_settings.h"
#include "rex/base/byte_order.h"

struct SoundLibDuck {
  rex::be<float> level;          // the rule's current output level
  rex::be<float> trigger_level;  // the trigger group's level seen this update
  rex::be<uint32_t> active;
  rex::be<uint32_t> was_active;
  rex::be<uint32_t> releasing;
  rex::be<uint32_t> written;
  rex::be<int32_t> taken_over_by;  // -1 none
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

// [SoundDynamicMixIdle] Resets the state; every rule with an amount sets its
// category's extra volume to 0.0.
void SoundLibDuckClear(uint32_t state, uint32_t rules, uint32_t count);
// [SoundDynamicMixRun] One update of `count` rules (at most 16) over the 64
// group levels at `levels`, `elapsed` ms after the last one. A trigger group
// outside 0..63 never triggers; a release time of 0 or less ends a release at
// once.
void SoundLibDuckUpdate(uint32_t state, int32_t elapsed, uint32_t levels, uint32_t rules, uint32_t count);
// [SoundBusMetered] 1 when a rule whose whole trigger word is `group` has an amount, else 0.
uint32_t SoundLibDuckHasRule(uint32_t rules, uint32_t count, uint32_t group);
