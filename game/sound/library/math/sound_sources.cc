/*
 * Answers the group and level of records in the global source table. The entries by index check it
 * against the current count, so a count of 0 makes each index bad; SoundLibSourceLevelOf takes an
 * address and relies on its caller for a valid one.
 */
#include "game/sound/library/math/sound_sources.h"

#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<int32_t>, gSoundLibSourceCount);
REX_GLOBAL(SoundLibSourceTable, gSoundLibSources);

namespace {

bool ValidSource(int32_t index) { return index >= 0 && index < *gSoundLibSourceCount; }

}  // namespace

int32_t SoundLibSourceCount() { return *gSoundLibSourceCount; }

int32_t SoundLibSourceGroup(int32_t index) {
  // The error code shares the return value with the groups, so callers must compare against it.
  if (!ValidSource(index)) return static_cast<int32_t>(kSoundLibBadSource);
  return (*gSoundLibSources)[index].group;
}

uint32_t SoundLibSourceLevel(int32_t index, uint32_t out) {
  // A bad index leaves `out` unwritten, unlike a source without a valid level, which stores 0.0.
  if (!ValidSource(index)) return kSoundLibBadSource;
  return SoundLibSourceLevelOf(rex::GuestAddressOf(&(*gSoundLibSources)[index]), out);
}

uint32_t SoundLibSourceLevelOf(uint32_t source, uint32_t out) {
  const auto& record = *rex::GuestPtr<SoundLibSource>(source);
  if (record.state == kSoundSourceLevelValid) {
    rex::Store<float>(out, record.level);
    return kSoundLibOk;
  }
  rex::Store<float>(out, 0.0f);
  return kSoundLibFailed;
}

REX_FUNC(SoundLibSourceCount);
REX_FUNC(SoundLibSourceGroup);
REX_FUNC(SoundLibSourceLevel);
REX_FUNC(SoundLibSourceLevelOf);
