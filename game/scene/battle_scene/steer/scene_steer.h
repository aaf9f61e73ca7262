// The steering game's record (variant 0 of the battle-scene module), as far
// as the object set's placement reads it.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct SceneSteer {
  Vec4 anchor;     // +0 start position of the player's model
  Vec4 direction;  // +16 from the goal towards the player
  Vec4 side;       // +32 direction x (0, 1, 0)
  uint8_t steering_48[32];  // the game's drift, counters, time and tasks
  uint8_t inside;           // +80 1 while the player's model is near the anchor
  uint8_t previous_inside;  // +81
  uint8_t unused_82[14];
};
REX_CHECK_OFFSET(SceneSteer, side, 32);
REX_CHECK_OFFSET(SceneSteer, inside, 80);
REX_CHECK_OFFSET(SceneSteer, previous_inside, 81);
REX_CHECK_SIZE(SceneSteer, 96);

REX_DECLARE_GLOBAL(SceneSteer, gSceneSteer);
