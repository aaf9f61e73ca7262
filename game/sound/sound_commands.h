// The sound commands that screens, the scene flow and the transitions give
// the sound driver: the master volume, playing a sound, a bank's volume, and
// the stops and releases of banks and sounds. No bank is loaded and no voice
// plays yet, so a sound plays nothing, a bank volume finds no bank and the
// stops and releases find nothing; the master volume is kept.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The sound library's master volume (1.0 = full).
REX_DECLARE_GLOBAL(rex::be<float>, gSoundMasterVolume);

// which 0 sets the master volume to level; other values of which do nothing.
void SoundCommandSetVolume(int32_t which, float level);
// Plays sound number `sound` of the sequence in `slot` (the other two words are not used).
void SoundCommandPlay(int32_t slot, int32_t unused_a, int32_t sound, int32_t unused_b);
// Sets the bank's volume when the bank is loaded.
void SoundCommandSetBankVolume(int32_t bank, float volume);
// Stops every voice of the bank (-1: of every bank).
void SoundCommandStopBank(int32_t bank);
// Stops the bank's voices that play the sound (-1: any sound).
void SoundCommandStopSound(int32_t bank, int32_t sound, int32_t mode);
// Releases every voice of the bank at once.
void SoundCommandKillBank(int32_t bank);
