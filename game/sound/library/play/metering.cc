/*
 * Builds one update's loudness figures in the manager's shared level and count arrays, then hands
 * them to the ducking. The meter pass resets both arrays, feeds in the levels of the source table
 * and then those of the playing instances, and ends by updating or clearing the ducking. The reset
 * has to come first, because a zero count is what tells the adding step to replace a stored level
 * instead of summing onto it.
 */
#include "game/sound/library/play/metering.h"

#include <algorithm>

#include "game/sound/library/banks/slot_table.h"
#include "game/sound/library/config/categories.h"
#include "game/sound/library/config/duck_state.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/math/sound_math.h"
#include "game/sound/library/math/sound_sources.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

void SoundMeterAdd(int32_t category, float level) {
  SoundManager& manager = *SoundLibManager();
  const SoundLibCategoryConfig& settings = *manager.settings;
  const uint32_t rules = rex::GuestAddressOf(&settings.duck_rules);
  const uint32_t rule_count = settings.counts[kSoundTableDuckRules];
  const float floor = SoundLibGetLevelFloor();
  float offset = 0.0f;
  // A chain reaches its root within 68 steps unless it loops.
  for (int32_t steps = 0; category >= 0 && steps < kSoundCategoryRecords; ++steps) {
    // The offset holds only the volumes of categories already passed, never this one's own. With a
    // level of -6 and own volumes of -3 and -2 above a lower floor, the first category gets -6,
    // its parent -9 and the next one -11.
    const float value = std::max(floor, offset + level);
    const bool measured = category < static_cast<int32_t>(kSoundCategoryLevels);
    // A category outside the measured range, or one no rule watches, records nothing here, but its
    // volume still counts for the categories above it.
    if (measured && SoundLibDuckHasRule(rules, rule_count, static_cast<uint32_t>(category)) == 1) {
      auto& sum = manager.category_levels[category];
      auto& count = manager.category_words[category];
      sum = count == 0 ? value : SoundLibLevelSum(sum, value);
      count = count + 1;
    }
    offset = offset + SoundLibCategoryOwnVolume(category);
    category = SoundLibCategoryGetParent(category);
  }
}

uint32_t SoundCategoryMeter(int32_t elapsed) {
  SoundManager& manager = *SoundLibManager();
  const float floor = SoundLibGetLevelFloor();
  for (uint32_t category = 0; category < kSoundCategoryLevels; ++category) {
    manager.category_levels[category] = floor;
    manager.category_words[category] = 0;
  }
  int32_t contributions = 0;
  rex::GuestLocal<rex::be<float>> source_level;
  for (int32_t source = 0; source < SoundLibSourceCount(); ++source) {
    if (SoundLibSourceLevel(source, source_level.address()) != kSoundLibOk) continue;
    SoundMeterAdd(SoundLibSourceGroup(source), *source_level);
    ++contributions;
  }
  const SoundLibCategoryConfig& settings = *manager.settings;
  const uint32_t rules = rex::GuestAddressOf(&settings.duck_rules);
  const uint32_t rule_count = settings.counts[kSoundTableDuckRules];
  const uint32_t table = manager.instance_table.address();
  // Only the source table raises the contribution count, as instances are covered by the idle
  // test. A single sounding source therefore keeps the ducking running even with no instance
  // playing.
  if (SoundLibInstanceAllIdle(table) == 1 && contributions == 0) {
    SoundLibDuckClear(manager.duck_state, rules, rule_count);
    return kSoundLibOk;
  }
  rex::GuestLocal<rex::be<uint32_t>> bank;
  for (const SoundLibInstance& instance : manager.instance_table->instances) {
    if (instance.sound == 0 || SoundLibSlotGetBank(manager.slot_table, instance.slot, bank.address()) != kSoundLibOk) {
      continue;
    }
    // The stored level leaves out the category chain's volume (see SoundPrepareStart), so the
    // climb can add the volumes one category at a time without counting them twice.
    SoundMeterAdd(instance.sound->category, instance.current_level);
  }
  SoundLibDuckUpdate(manager.duck_state, elapsed, rex::GuestAddressOf(&manager.category_levels), rules, rule_count);
  return kSoundLibOk;
}

REX_FUNC(SoundMeterAdd);
REX_FUNC(SoundCategoryMeter);
