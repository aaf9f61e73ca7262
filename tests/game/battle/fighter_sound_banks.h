// The fighters' sound banks on the sound rig: the common bank of the effect
// sounds a fighterless play takes (2), and each player's bank (3 + player) of
// its own effect sounds and voices. A test reads a fighter's sounds from its
// bank's voices (SoundDriverRig::Sounds, Sounding and Voices).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/battle/state/fighter_work.h"
#include "game/sound/sound_commands.h"
#include "rex/memory/guest_access.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

inline constexpr int32_t kFighterCommonBank = 2;
inline constexpr int32_t FighterBank(int32_t player) { return 3 + player; }

// A started sound driver with the fighters' three banks ready.
class FighterSoundRig : public SoundDriverRig {
 public:
  FighterSoundRig() : SoundDriverRig({kFighterCommonBank, FighterBank(0), FighterBank(1)}) {}
};

// Points the fighter's voice cue at its player's bank and starts `sound` on
// it, a voice that sounds until something stops it.
inline void SoundFighterVoice(FighterWork& f, int32_t sound) {
  f.voice_cue.slot = FighterBank(f.player_index);
  f.voice_cue.sound = static_cast<uint32_t>(sound);
  SoundCommandReplayCue(rex::GuestAddressOf(&f.voice_cue), 1.0f, 0.0f);
}

}  // namespace qvr1::testing
