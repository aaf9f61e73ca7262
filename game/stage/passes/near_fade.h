// Two spawn hooks: the near-fade hook, whose list B objects fade (at one
// fixed alpha, in draw pass 2) while they are not farther from the camera in
// the ground plane than the nearer fighter, and the vector-pair hook, which
// spawns the default lists with a stage vector pair of its own.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

struct NearFadeWork {
  Vec4 reference;        // +0 of the distance test
  rex::be<float> alpha;  // +16 1.0 opaque
  uint8_t unused_20[12];
};
REX_CHECK_SIZE(NearFadeWork, 32);

void StageSpawnHookNearFade();
void StageSpawnHookVectors();
void NearFadeUpdate(uint32_t task);
void NearFadeDraw(uint32_t task);
