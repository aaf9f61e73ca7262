// Variant 0 of the battle-scene module, the steering game: the player's model
// (slot 0, with slot 2 at the same place) drifts sideways off the line from
// its start point towards the goal model (slot 1); turning the stick or the
// D-pad pushes it back (clockwise one way, anticlockwise the other). When the
// time runs out the game is cleared if the model was near its start point in
// the frame before, else failed, and the models play their closing motions
// under camera curve 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct SceneSteer {
  Vec4 anchor;                           // +0 start position of the player's model
  Vec4 direction;                        // +16 from the goal towards the player, length kSteerDirectionLength
  Vec4 side;                             // +32 direction x (0, 1, 0), length kSteerSideLength
  rex::be<float> drift;                  // +48 sideways speed, in [kSteerDriftLow, 1.0]
  rex::be<int32_t> idle_countdown;       // +52 frames until the next random push
  rex::be<int32_t> clockwise_count;      // +56 clockwise turns in a row
  rex::be<int32_t> anticlockwise_count;  // +60 anticlockwise turns in a row
  rex::be<int32_t> sound_cooldown;       // +64 frames until the step sound may play; negative: may play
  rex::be<float> time_left;              // +68
  rex::be<uint32_t> tasks[2];            // +72 the two steering tasks
  uint8_t inside;                        // +80 1 while the player's model is near the anchor
  uint8_t previous_inside;               // +81
  uint8_t unused_82[14];
};
REX_CHECK_OFFSET(SceneSteer, direction, 16);
REX_CHECK_OFFSET(SceneSteer, side, 32);
REX_CHECK_OFFSET(SceneSteer, drift, 48);
REX_CHECK_OFFSET(SceneSteer, idle_countdown, 52);
REX_CHECK_OFFSET(SceneSteer, clockwise_count, 56);
REX_CHECK_OFFSET(SceneSteer, anticlockwise_count, 60);
REX_CHECK_OFFSET(SceneSteer, sound_cooldown, 64);
REX_CHECK_OFFSET(SceneSteer, time_left, 68);
REX_CHECK_OFFSET(SceneSteer, tasks, 72);
REX_CHECK_OFFSET(SceneSteer, inside, 80);
REX_CHECK_OFFSET(SceneSteer, previous_inside, 81);
REX_CHECK_SIZE(SceneSteer, 96);

REX_DECLARE_GLOBAL(SceneSteer, gSceneSteer);

// The game's model slots: the player's, the goal's, and the second model that
// stands with the player's.
inline constexpr int32_t kSteerPlayerSlot = 0;
inline constexpr int32_t kSteerGoalSlot = 1;
inline constexpr int32_t kSteerTwinSlot = 2;

// The guest address of a field of gSceneSteer.
inline uint32_t SceneSteerField(size_t offset) { return gSceneSteer.address() + static_cast<uint32_t>(offset); }

// Bind (from the module's begin): clears the record, stores the variant's two
// hook tables, player slot = model slot 0, goal slot = model slot 1.
void SceneSteerSetup();
// Start (from the module's start): the line and the sides from the models'
// places, the camera behind the player, the two steering tasks.
void SceneSteerStart();

// The hooks of the phase machine.
void SceneSteerBegin();
void SceneSteerUpdate(uint32_t task);
void SceneSteerFinish();
void SceneSteerEvents(uint32_t task);
void SceneSteerCue();
void SceneSteerStopSounds();

// The steering tasks: the second model's cued sounds while it plays its first
// track, and the strip from the start point to the goal.
void SceneSteerEventsB(uint32_t task);
void SceneSteerPathDraw(uint32_t task);
