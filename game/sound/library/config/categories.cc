/*
 * Turns the loaded settings into the live category and bus records that the chain walks, the tick
 * and the ducking rules share. SoundLibCategoryConfigure binds each configured record to its
 * definition inside the manager's settings, publishes the effect presets by address, and then
 * tests the parent chains. The records hold guest addresses into those settings, so the settings
 * must stay in place while records are active. The setters and getters work on active records and
 * answer another index with an error code or 0.0.
 */
#include "game/sound/library/config/categories.h"

#include "game/sound/library/config/sound_settings.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(SoundLibCategoryTable, gSoundLibCategories);
REX_GLOBAL(SoundLibEffectEntryTable, gSoundLibEffectEntries);
REX_GLOBAL(rex::be<uint32_t>, gSoundLibBusCount);

namespace {

SoundLibCategory& Record(int32_t record) { return (*gSoundLibCategories)[record]; }

// The range test comes first because Record indexes the table unchecked. A record that passes also
// has a definition address, since SoundLibCategoryConfigure sets entry and state together, and
// SoundLibCategoryGetParent relies on that.
bool ValidRecord(int32_t record) {
  return record >= 0 && record < kSoundCategoryRecords && Record(record).state != kSoundCategoryInactive;
}

void ConfigureBus(SoundLibCategory& record, int32_t bus, const SoundBusEntry& entry) {
  record.entry = rex::GuestAddressOf(&entry);
  record.state = kSoundCategoryActive;
  // The state is already active here, so this test turns only on gSoundLibBusCount. A bus at or
  // past that count keeps its earlier volume, fade and link.
  if (SoundLibBusIsActive(bus) == 0) return;
  record.volume = entry.volume;
  record.second = 0.0f;
  record.integer = 0;
  record.fade_time = 0;
  record.extra = 0.0f;
  record.fade_in = 0;
  record.fade_value = 0.0f;
  record.faded_out = 0;
  record.fade_step = 0.0f;
  if (entry.effect_entry != record.link) {
    record.changed = 1;
    record.link = entry.effect_entry;
  }
}

// Logs the active records whose chain of parents cannot be walked: their
// sounds are silent.
void ReportBrokenChains() {
  rex::GuestLocal<SoundLibCategorySum> sum;
  for (int32_t index = 0; index < kSoundCategoryRecords; ++index) {
    if (ValidRecord(index) && SoundLibCategoryChainSum(index, sum.address()) != kSoundLibOk) {
      rex::log::Get("sound").error(
          "category record {} has a chain of parents that loops or meets a category that is not configured; "
          "its sounds stay silent",
          index);
    }
  }
}

}  // namespace

uint32_t SoundLibCategoryConfigure() {
  SoundLibCategoryConfig& settings = *SoundLibManager()->settings;
  for (int32_t index = 0; index < kSoundCategoryRecords; ++index) {
    SoundLibCategory& record = Record(index);
    // An index below 64 but past the category count gives a negative bus in the next test and so
    // ends up inactive: with 10 categories, index 10 gives bus -54. Index 65 gives bus 1.
    if (index < kSoundFirstBusRecord && static_cast<uint32_t>(index) < settings.counts[kSoundTableCategories]) {
      record.entry = rex::GuestAddressOf(&settings.categories[index]);
      record.state = kSoundCategoryActive;
      SoundLibCategoryInitFromConfig(index);
    } else if (const int32_t bus = index - kSoundFirstBusRecord;
               bus >= 0 && static_cast<uint32_t>(bus) < settings.counts[kSoundTableBuses]) {
      ConfigureBus(record, bus, settings.buses[bus]);
    } else {
      record.entry = 0;
      record.state = kSoundCategoryInactive;
    }
    // This must follow the branch, because SoundLibCategoryInitFromConfig clears the flag.
    record.changed = 1;
  }
  for (uint32_t preset = 0; preset < kSoundPresetEntries; ++preset) {
    const bool configured = preset < settings.counts[kSoundTablePresets];
    (*gSoundLibEffectEntries)[preset] = {configured ? rex::GuestAddressOf(&settings.presets[preset]) : 0u,
                                         configured ? 1u : 0u};
  }
  // Runs last because a parent may have a higher index than its child and must be configured
  // before the walk meets it.
  ReportBrokenChains();
  return kSoundLibOk;
}

uint32_t SoundLibCategoryConfigureThunk() { return SoundLibCategoryConfigure(); }

// Also ends a running ramp or fade: the state goes back to active and fade_time to 0, so
// SoundLibCategoryTick leaves the record alone. Buses and categories without a definition are
// refused.
uint32_t SoundLibCategoryInitFromConfig(int32_t index) {
  if (index < 0 || index >= kSoundFirstBusRecord || Record(index).entry == 0) return kSoundLibBadCategory;
  SoundLibCategory& record = Record(index);
  const auto& entry = *rex::GuestPtr<SoundCategoryEntry>(record.entry);
  record.volume = entry.volume;
  record.second = entry.second;
  record.integer = entry.integer;
  record.extra = 0.0f;
  record.state = kSoundCategoryActive;
  record.fade_value = 0.0f;
  record.fade_time = 0;
  record.fade_step = 0.0f;
  record.fade_in = 0;
  record.faded_out = 0;
  record.changed = 0;
  record.link = -1;
  return kSoundLibOk;
}

uint32_t SoundLibBusIsActive(int32_t bus) {
  if (bus < 0 || static_cast<uint32_t>(bus) >= *gSoundLibBusCount) return 0;
  const int32_t record = kSoundFirstBusRecord + bus;
  // Bus 4 would be record 68, one past the table, so a larger bus count still cannot reach beyond
  // it.
  return record < kSoundCategoryRecords && Record(record).state != kSoundCategoryInactive ? 1 : 0;
}

int32_t SoundLibEffectEntryWord(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(kSoundPresetEntries) || (*gSoundLibEffectEntries)[index].preset == 0) {
    rex::log::Get("sound").error("a bus names effect preset {}, which the sound settings do not configure", index);
    return -1;
  }
  return rex::Load<int32_t>((*gSoundLibEffectEntries)[index].preset);
}

uint32_t SoundLibCategorySetVolume(int32_t index, float volume) {
  if (!ValidRecord(index)) return kSoundLibBadCategory;
  Record(index).volume = volume;
  return kSoundLibOk;
}

uint32_t SoundLibCategorySetExtra(int32_t index, float volume) {
  if (!ValidRecord(index)) return kSoundLibBadCategory;
  Record(index).extra = volume;
  return kSoundLibOk;
}

float SoundLibCategoryGetVolume(int32_t index) {
  return ValidRecord(index) ? static_cast<float>(Record(index).volume) : 0.0f;
}

float SoundLibCategoryOwnVolume(int32_t index) {
  if (!ValidRecord(index)) return 0.0f;
  const SoundLibCategory& record = Record(index);
  // Ducking writes extra and the fades write fade_value, so neither disturbs the base volume. With
  // volume -6, extra -3 and fade value 0, the result is -9.
  return (record.fade_value + record.extra) + record.volume;
}

int32_t SoundLibCategoryGetParent(int32_t index) {
  if (!ValidRecord(index)) return static_cast<int32_t>(kSoundLibBadCategory);
  return rex::GuestPtr<SoundCategoryEntry>(Record(index).entry)->parent;
}

REX_FUNC(SoundLibCategoryConfigure);
REX_FUNC(SoundLibCategoryConfigureThunk);
REX_FUNC(SoundLibCategoryInitFromConfig);
REX_FUNC(SoundLibBusIsActive);
REX_FUNC(SoundLibEffectEntryWord);
REX_FUNC(SoundLibCategorySetVolume);
REX_FUNC(SoundLibCategorySetExtra);
REX_FUNC(SoundLibCategoryGetVolume);
REX_FUNC(SoundLibCategoryOwnVolume);
REX_FUNC(SoundLibCategoryGetParent);
