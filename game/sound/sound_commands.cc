#include "game/sound/sound_commands.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<float>, gSoundMasterVolume);

namespace {
constexpr int32_t kMasterVolume = 0;
}  // namespace

void SoundCommandSetVolume(int32_t which, float level) {
  if (which == kMasterVolume) *gSoundMasterVolume = level;
}

// No bank is loaded: there is nothing to play.
void SoundCommandPlay(int32_t /*slot*/, int32_t /*unused_a*/, int32_t /*sound*/, int32_t /*unused_b*/) {}
// No bank is loaded, like SoundCommandPlay.
void SoundCommandSetBankVolume(int32_t /*bank*/, float /*volume*/) {}
// No voice plays: there is nothing to stop.
void SoundCommandStopBank(int32_t /*bank*/) {}
// No voice plays, like SoundCommandStopBank.
void SoundCommandStopSound(int32_t /*bank*/, int32_t /*sound*/, int32_t /*mode*/) {}
// No voice plays, like SoundCommandStopBank.
void SoundCommandKillBank(int32_t /*bank*/) {}

REX_FUNC(SoundCommandSetVolume);
REX_FUNC(SoundCommandPlay);
REX_FUNC(SoundCommandSetBankVolume);
REX_FUNC(SoundCommandStopBank);
REX_FUNC(SoundCommandStopSound);
REX_FUNC(SoundCommandKillBank);
