/*
 * Checks the two values the game can set, then passes them to the category levels and the speaker
 * layout.
 */
#include "game/sound/library/core/sound_lib_master.h"

#include "game/sound/library/config/categories.h"
#include "game/sound/library/config/speaker_layout.h"
#include "game/sound/library/core/api_thread.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/registration.h"

uint32_t SoundLibSetFloatParam(float volume) {
  SoundLibCheckThread("SoundLibSetFloatParam");
  // Tested before the manager, so a negative volume gives its own code even when the library is
  // not started.
  if (volume < 0.0f) return kSoundLibNegativeMasterVolume;
  if (SoundLibManager() == nullptr) return kSoundLibNotStarted;
  SoundLibCategorySetVolume(kSoundMasterCategory, SoundVolumeToLevel(volume));
  return kSoundLibOk;
}

uint32_t SoundLibSetIndexParam(int32_t mode) {
  SoundLibCheckThread("SoundLibSetIndexParam");
  SoundManager* manager = SoundLibManager();
  if (manager == nullptr) return kSoundLibNotStarted;
  // The limit is the count in the loaded settings, not the table capacity: with 3 modes, only 0 to
  // 2 pass.
  if (mode < 0 || static_cast<uint32_t>(mode) >= manager->settings->counts[kSoundTableOutputModes]) {
    return kSoundLibBadOutputMode;
  }
  manager->output_mode = mode;
  SoundLibSelectSpeakerLayout(mode);
  return kSoundLibOk;
}

REX_FUNC(SoundLibSetFloatParam);
REX_FUNC(SoundLibSetIndexParam);
