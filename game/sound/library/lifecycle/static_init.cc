/*
 * Sets the bus count to its default and constructs the speaker layout at its global address,
 * without consulting the library's state.
 */
#include "game/sound/library/config/categories.h"
#include "game/sound/library/config/speaker_layout.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/registration.h"

void SoundLibStaticInit() {
  *gSoundLibBusCount = kSoundEffectBusDefault;
  SoundLibSpeakerLayoutConstruct(gSoundLibSpeakerLayout.address());
}

REX_FUNC(SoundLibStaticInit);
