// The fighters' sounds: effect sounds on the fighter's bank (or the common bank
// without a fighter), and voices through each fighter's own voice cue, picked
// by category from the character's voice table with a chance, so that a new
// voice cuts the fighter's previous one.
#pragma once

#include <cstdint>

// The voice cue's sixteen request words of a player: base + 16 x player + 0..15.
inline constexpr uint32_t kVoiceRequestBase = 0x12000000;
inline constexpr uint32_t kVoiceRequestsPerPlayer = 16;

// Plays effect sound `sound` on bank 3 + the player's index, or on bank 2 when `fighter` is 0.
void FighterPlaySound(uint32_t fighter, int32_t sound);
// Plays the cue at `cue` at the effect volume.
void FighterPlayEffectCue(uint32_t cue);
// Plays a voice of `category`: 400 none; 600 and above the sound of that number
// at 60 percent, 300 to 599 at 30 percent, below 100 always; 100 to 299 one of
// the category's sounds at the category's chance. A category with no sounds
// plays nothing (logged).
void FighterPlayVoice(uint32_t fighter, int32_t category);
// Stops the fighter's voices, and with `stop_stream` its voice stream first.
void FighterStopVoice(uint32_t fighter, int32_t stop_stream);
