/*
 * Reads level settings from the manager block and converts between linear volume and decibels. The
 * two getters fall back to constants without a manager; the conversions need one to exist.
 */
#include "game/sound/library/core/sound_lib_params.h"

#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/registration.h"

float SoundLibGetLevelFloor() {
  const SoundManager* manager = SoundLibManager();
  return manager != nullptr ? static_cast<float>(manager->levels.level_floor) : kSoundLibMinLevel;
}

float SoundLibGetLevelOffset() {
  const SoundManager* manager = SoundLibManager();
  return manager != nullptr ? static_cast<float>(manager->levels.level_offset) : kSoundLibDefaultFoldLevel;
}

uint32_t SoundLibGetManager() { return gSoundLibBlocks->work; }

uint32_t SoundLibBusVoice(uint32_t state, int32_t bus) {
  if (bus < 0 || bus >= static_cast<int32_t>(kSoundEffectBusLimit)) return 0;
  return rex::GuestPtr<SoundLibState>(state)->submix_voices[bus];
}

// Two straight lines meet at the knee. With floor -60, knee level -20 and knee volume 0.5, volume
// 0.25 gives -40 dB, 0.75 gives -10 and 1 gives 0. Volumes above 1 are not clamped and give
// positive levels.
float SoundVolumeToLevel(float volume) {
  const SoundLevelSettings& levels = SoundLibManager()->levels;
  const float floor = levels.level_floor;
  const float knee_level = levels.knee_level;
  const float knee_volume = levels.knee_volume;
  // Returning here first also keeps a knee volume of 0 from being a divisor below.
  if (volume <= 0.0f) return floor;
  if (volume <= knee_volume) return floor + (volume * (knee_level - floor)) / knee_volume;
  return ((volume - 1.0f) * knee_level) / (knee_volume - 1.0f);
}

// The inverse, split at the knee level: with the same settings, -40 dB gives 0.25 and -10 gives
// 0.75.
float SoundLevelToVolume(float level) {
  const SoundLevelSettings& levels = SoundLibManager()->levels;
  const float floor = levels.level_floor;
  const float knee_level = levels.knee_level;
  const float knee_volume = levels.knee_volume;
  if (level <= floor) return 0.0f;
  if (level <= knee_level) return ((level - floor) * knee_volume) / (knee_level - floor);
  return 1.0f + (level * (knee_volume - 1.0f)) / knee_level;
}

REX_FUNC(SoundLibGetLevelFloor);
REX_FUNC(SoundLibGetLevelOffset);
REX_FUNC(SoundLibGetManager);
REX_FUNC(SoundLibBusVoice);
REX_FUNC(SoundVolumeToLevel);
REX_FUNC(SoundLevelToVolume);
