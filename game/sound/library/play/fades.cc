/*
 * Moves volume fades on by the time passed, working on instances only through their id. A record
 * runs while it has both an id and time left, and clearing either ends it.
 */
#include "game/sound/library/play/fades.h"

#include "game/core/math/guest_float.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(SoundLibFadeTable, gSoundLibFadeTable);

namespace gf = qvr1::gf;

namespace {

void Step(SoundLibFade& fade, int32_t elapsed) {
  // With 20 ms left and 33 passed, the fade ends here and sets the exact end volume, whatever the
  // rate would have reached.
  fade.remaining = fade.remaining - elapsed;
  if (fade.remaining <= 0) {
    fade.remaining = 0;
    if (fade.stop_at_end != 0) {
      SoundLibStopInstances(fade.id, kSoundStopRelease);
      fade.id = 0;
    } else {
      SoundLibSetInstanceVolume(fade.id, fade.end_volume);
    }
    return;
  }
  rex::GuestLocal<rex::be<float>> current;
  // The volume is read back each step, so a change made elsewhere becomes the new starting point.
  if (SoundLibGetInstanceVolume(fade.id, current.address()) != kSoundLibOk) {
    fade.id = 0;
    fade.remaining = 0;
    return;
  }
  float volume = gf::Fma(fade.rate, static_cast<float>(elapsed), *current);
  // SoundLibSetInstanceVolume refuses negative volumes.
  if (volume < 0.0f) volume = 0.0f;
  SoundLibSetInstanceVolume(fade.id, volume);
}

}  // namespace

void SoundLibFadeUpdate(uint32_t table, int32_t elapsed) {
  for (SoundLibFade& fade : *rex::GuestPtr<SoundLibFadeTable>(table)) {
    if (fade.remaining > 0 && fade.id != 0) Step(fade, elapsed);
  }
}

void SoundLibFadeTick(int32_t elapsed) { SoundLibFadeUpdate(gSoundLibFadeTable.address(), elapsed); }

REX_FUNC(SoundLibFadeUpdate);
REX_FUNC(SoundLibFadeTick);
