#include "game/sound/sound_driver.h"

#include "rex/cpu/registration.h"

// For now initialises nothing: the driver comes with the sound driver's issue.
void SoundDriverReset(uint32_t /*driver*/) {}
// For now ticks nothing, like SoundDriverReset.
void SoundDriverTick() {}
// For now releases nothing, like SoundDriverReset.
void SoundDriverShutdown(uint32_t /*driver*/) {}

REX_FUNC(SoundDriverReset);
REX_FUNC(SoundDriverTick);
REX_FUNC(SoundDriverShutdown);
