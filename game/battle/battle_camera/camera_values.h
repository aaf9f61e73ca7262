// What the battle camera's modes share: the image's floats by address, the
// battle work, and the view angle kept within the image's limits.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/battle/battle_camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "rex/memory/guest_access.h"

inline float BattleFxImageFloat(uint32_t address) { return rex::Load<float>(address); }
inline BattleWork& BattleFxWork() { return *gBattleWorkBlock; }
inline float BattleFxViewAngleLimited(float angle) {
  return std::clamp(angle, BattleFxImageFloat(kViewAngleMinAddress), BattleFxImageFloat(kViewAngleMaxAddress));
}
