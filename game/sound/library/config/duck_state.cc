/*
 * Puts the ducking records back to rest in place; the init form does the same and hands the
 * state's address back to its caller.
 */
#include "game/sound/library/config/duck_state.h"

#include "game/sound/library/core/sound_lib_params.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

void SoundLibDuckReset(uint32_t state) {
  for (SoundLibDuck& rule : rex::GuestPtr<SoundLibDuckState>(state)->rules) {
    rule = {0.0f, SoundLibGetLevelFloor(), 0, 0, 0, 0, -1};
  }
}

uint32_t SoundLibDuckInit(uint32_t state) {
  SoundLibDuckReset(state);
  return state;
}

REX_FUNC(SoundLibDuckReset);
REX_FUNC(SoundLibDuckInit);
