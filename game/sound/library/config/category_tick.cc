// The per-update tick of the category records: volume ramps and fades.
#include "game/core/math/guest_float.h"
#include "game/sound/library/config/categories.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/registration.h"

namespace gf = qvr1::gf;

namespace {

void Ramp(SoundLibCategory& record, int32_t elapsed) {
  const int32_t left = record.rampTime - elapsed;
  record.rampTime = left;
  if (left < 1) {
    record.volume = record.rampTarget;
    record.state = kSoundCategoryActive;
  } else {
    record.volume = gf::Fma(static_cast<float>(elapsed), record.rampStep, record.volume);
  }
}

void Fade(SoundLibCategory& record, int32_t elapsed) {
  const int32_t left = record.fadeTime - elapsed;
  record.fadeTime = left;
  if (left >= 1) {
    record.fadeValue = record.fadeValue + static_cast<float>(elapsed) * record.fadeStep;
  } else if (record.fadeIn == 1) {
    record.fadeValue = 0.0f;
    record.fadeIn = 0;
  } else {
    record.fadeValue = kSoundLibMinLevel;
    record.fadedOut = 1;
  }
}

}  // namespace

uint32_t SoundLibCategoryTick(int32_t elapsed) {
  for (SoundLibCategory& record : *gSoundLibCategories) {
    if (record.state == kSoundCategoryRamping) Ramp(record, elapsed);
    if (record.fadeTime > 0) Fade(record, elapsed);
  }
  return kSoundLibOk;
}

REX_FUNC(SoundLibCategoryTick);
