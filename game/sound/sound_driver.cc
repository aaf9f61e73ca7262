#include "game/sound/sound_driver.h"

#include "rex/cpu/registration.h"

// Leaves the driver record as it is.
void SoundDriverReset(uint32_t /*driver*/) {}
// Ticks nothing, like SoundDriverReset.
void SoundDriverTick() {}
// Releases nothing, like SoundDriverReset.
void SoundDriverShutdown(uint32_t /*driver*/) {}

REX_FUNC(SoundDriverReset);
REX_FUNC(SoundDriverTick);
REX_FUNC(SoundDriverShutdown);
