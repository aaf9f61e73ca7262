#include "game/battle/control/battle_frame_tasks.h"

#include <algorithm>

#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/model/draw/screen_quads.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace gf = qvr1::gf;

bool BattleFlashShown(float level) { return level > 0.0f && level <= 1.0f; }

float BattleFlashDecayed(const BattleWork& work) {
  const float level = work.flash_level;
  if (!BattleFlashShown(level)) return level;
  return std::clamp(gf::Fma(-static_cast<float>(work.time_step), work.flash_decay, level), 0.0f, 1.0f);
}

void BattleFlashTask(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || !BattleFlashShown(work->flash_level)) return;
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{1.0f, 1.0f, 1.0f, work->flash_level};
  DrawScreenCopy(colour.address());
  work->flash_level = BattleFlashDecayed(*work);
}

REX_FUNC(BattleFlashTask);
