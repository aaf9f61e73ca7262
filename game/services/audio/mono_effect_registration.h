// The audio engine's registration record of the mono effect (the engine's
// layout: class id, friendly name, information text, version, flags and
// buffer counts).
#pragma once

#include <cstdint>

#include "rex/memory/guest_globals.h"
#include "sdk/audio/xa2_effect_base.h"

REX_DECLARE_GLOBAL(sdk::audio::Xa2EffectRegistration, gMonoEffectRegistration);

// Brings the record to its first state: version 1.0, flags 63, one buffer of
// each kind, the default information text and everything else of the texts clear.
void MonoEffectRegistrationInit();
