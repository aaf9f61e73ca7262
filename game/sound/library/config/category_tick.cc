// The per-update tick of the category records: volume ramps and fades.
#include "game/core/math/guest_float.h"
#include "game/sound/library/config/categories.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/registration.h"

namespace gf = qvr1::gf;

namespace {

// Moves the volume by elapsed times ramp_step. With 100 left, an elapsed of 30 leaves 70; a
// following 80 gives -10, which lands on the target exactly and drops any rounding.
void Ramp(SoundLibCategory& record, int32_t elapsed) {
  const int32_t left = record.ramp_time - elapsed;
  record.ramp_time = left;
  if (left < 1) {
    record.volume = record.ramp_target;
    record.state = kSoundCategoryActive;
  } else {
    record.volume = gf::Fma(static_cast<float>(elapsed), record.ramp_step, record.volume);
  }
}

// fade_time ends at 0 or below, which keeps SoundLibCategoryTick from calling this again. A fade
// in ends at 0.0; a fade out ends at the minimum level and sets faded_out, which
// SoundLibCategoryChainFaded looks for.
void Fade(SoundLibCategory& record, int32_t elapsed) {
  const int32_t left = record.fade_time - elapsed;
  record.fade_time = left;
  if (left >= 1) {
    record.fade_value = record.fade_value + static_cast<float>(elapsed) * record.fade_step;
  } else if (record.fade_in == 1) {
    record.fade_value = 0.0f;
    record.fade_in = 0;
  } else {
    record.fade_value = kSoundLibMinLevel;
    record.faded_out = 1;
  }
}

}  // namespace

uint32_t SoundLibCategoryTick(int32_t elapsed) {
  for (SoundLibCategory& record : *gSoundLibCategories) {
    if (record.state == kSoundCategoryRamping) Ramp(record, elapsed);
    if (record.fade_time > 0) Fade(record, elapsed);
  }
  return kSoundLibOk;
}

REX_FUNC(SoundLibCategoryTick);
