// The sound commands that screens, the scene flow and the transitions give
// the sound driver: the master volume and the stops and releases of banks and
// sounds. No bank is loaded and no voice plays yet, so the stops and releases
// find nothing; the master volume is kept.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The sound library's master volume (1.0 = full).
REX_DECLARE_GLOBAL(rex::be<float>, gSoundMasterVolume);

// which 0 sets the master volume to level; other values of which do nothing.
void SoundCommandSetVolume(int32_t which, float level);
// Stops every voice of the bank (-1: of every bank).
void SoundCommandStopBank(int32_t bank);
// Stops the bank's voices that play the sound (-1: any sound).
void SoundCommandStopSound(int32_t bank, int32_t sound, int32_t mode);
// Releases every voice of the bank at once.
void SoundCommandKillBank(int32_t bank);
