/*
 * Stores each row's pointer and then its ratios: equal sizes give 1, and row 1, column 0 gives
 * 0.96 / 1.0 = 0.96.
 */
#include "game/battle/control/motion_scale.h"

#include "game/battle/control/constants.h"
#include "rex/memory/guest_access.h"

void BattleMotionScaleFill(BattleWork& work) {
  for (int32_t i = 0; i < kMotionScaleSize; ++i) {
    work.motion_scale_rows[i] = rex::GuestAddressOf(&work.motion_scale[i][0]);
    for (int32_t j = 0; j < kMotionScaleSize; ++j) {
      work.motion_scale[i][j] = MotionScaleEntry{1.0f, kCharacterMotionScales[i] / kCharacterMotionScales[j]};
    }
  }
}
