/*
 * Defines the one global that holds both block words.
 */
#include "game/sound/library/core/sound_lib_state.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(SoundLibBlocks, gSoundLibBlocks);
