// The steering game's play frame: random pushes while the player idles, pushes
// from the player's turns, the sideways movement held within a circle around
// the start point, the camera following, and the time limit that decides.
#include <cstddef>
#include <cstdint>

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/scene/battle_scene/battle_scene_phases.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "game/scene/battle_scene/rotation_detector.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/steer/scene_steer.h"
#include "game/scene/battle_scene/steer/steer_constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

constexpr int32_t kStepSound = 0;
constexpr int32_t kIdleCountdownTop = 60;
constexpr int32_t kIdleSpreadPerRetry = 5;
constexpr int32_t kIdleSpreadRetries = 6;

float RandomUnit() { return static_cast<float>(sdk::crt::rand()) * kSteerRandomScale; }

void PlayStepSound(SceneSteer& steer, int32_t slot) {
  if (steer.sound_cooldown >= 0) return;
  SceneSlotPlaySound(SlotAddress(slot), kStepSound);
  steer.sound_cooldown = kSteerSoundCooldown;
}

// A random push against the player's last turn, or of random sign before any.
void IdlePush(SceneSteer& steer, int32_t retry_count) {
  steer.idle_countdown = steer.idle_countdown - 1;
  if (steer.idle_countdown > 0) return;
  const float magnitude = kSteerDriftScale * RandomUnit();
  if (steer.clockwise_count != 0) {
    steer.drift = steer.drift + magnitude;
  } else if (steer.anticlockwise_count != 0) {
    steer.drift = steer.drift - magnitude;
  } else {
    steer.drift = steer.drift + (kSteerFraction - RandomUnit()) * magnitude * kSteerRandomSign;
  }
  steer.idle_countdown =
      kIdleCountdownTop - sdk::crt::rand() % (kIdleSpreadPerRetry * (kIdleSpreadRetries - retry_count));
  PlayStepSound(steer, kSteerTwinSlot);
}

// A turn pushes the harder the sooner it follows the last one; the first turn
// against the previous direction pushes kSteerFlipFactor times as hard. Frames
// without a turn are counted, so that the pace of the turns shows.
void TurnPush(SceneSteer& steer, BattleSceneWork& work) {
  if (work.clockwise == 0 && work.anticlockwise == 0) {
    work.frames_since_rotation = static_cast<int16_t>(work.frames_since_rotation + 1);
    return;
  }
  float since = static_cast<float>(static_cast<int16_t>(work.frames_since_rotation));
  if (!(since < kSteerRotationLimit)) since = kSteerSlowTurnFrames;
  float push = kSteerInputGain * (kSteerRotationLimit - since) * kSteerFollowRate;
  if (work.clockwise == 0) {
    if (steer.clockwise_count != 0) {
      steer.clockwise_count = 0;
      push = push * kSteerFlipFactor;
    }
    steer.anticlockwise_count = steer.anticlockwise_count + 1;
    steer.drift = steer.drift + push;
  } else {
    if (steer.anticlockwise_count != 0) {
      steer.anticlockwise_count = 0;
      push = push * kSteerFlipFactor;
    }
    steer.clockwise_count = steer.clockwise_count + 1;
    steer.drift = steer.drift - push;
  }
  work.frames_since_rotation = 0;
  work.clockwise = 0;
  work.anticlockwise = 0;
  PlayStepSound(steer, kSteerPlayerSlot);
}

void MoveModels(uint32_t move) {
  VecAdd(SlotPosition(SlotAddress(kSteerPlayerSlot)), move);
  VecAdd(SlotPosition(SlotAddress(kSteerTwinSlot)), move);
}

// Moves both models sideways by the drift; a model that left the outer circle
// is put back onto it.
void Move(const SceneSteer& steer, float step) {
  const float drift = steer.drift;
  if (drift == 0.0f) return;
  rex::GuestLocal<Vec4> move;
  VecSetLengthTo(move.address(), SceneSteerField(offsetof(SceneSteer, side)), step * drift);
  MoveModels(move.address());
  const uint32_t player = SlotPosition(SlotAddress(kSteerPlayerSlot));
  const uint32_t anchor = SceneSteerField(offsetof(SceneSteer, anchor));
  rex::GuestLocal<Vec4> offset;
  VecSubTo(offset.address(), player, anchor);
  if (VecLengthSq(offset.address()) <= kSteerOuterRadiusSq) return;
  VecSetLengthTo(offset.address(), offset.address(), kSteerOuterRadius);
  VecAdd(offset.address(), anchor);
  VecSub(offset.address(), player);
  MoveModels(offset.address());
}

// The camera eases towards a place behind the player at its own height.
void FollowCamera() {
  const uint32_t player = SlotAddress(kSteerPlayerSlot);
  const uint32_t goal = SlotAddress(kSteerGoalSlot);
  SceneCameraPlayer& camera = *gSceneCameraPlayer;
  const float distance = VecDistance(SlotPosition(player), SlotPosition(goal));
  rex::GuestLocal<Vec4> eye;
  VecSetLengthTo(eye.address(), SceneSteerField(offsetof(SceneSteer, direction)), distance * kSteerFraction);
  VecAdd(eye.address(), SlotNodePosition(player, kSceneNodeChest));
  eye->y = camera.offset.y;
  rex::GuestLocal<Vec4> target;
  VecLerp(target.address(), SlotPosition(player), SlotPosition(goal), kSteerFraction);
  target->y = camera.target.y;
  VecLerp(SceneCameraField(offsetof(SceneCameraPlayer, offset)), SceneCameraField(offsetof(SceneCameraPlayer, offset)),
          eye.address(), kSteerFollowRate);
  VecLerp(SceneCameraField(offsetof(SceneCameraPlayer, target)), SceneCameraField(offsetof(SceneCameraPlayer, target)),
          target.address(), kSteerFollowRate);
}

// Runs the time down; at the end the previous frame's inside flag decides.
void RunClock(SceneSteer& steer, BattleSceneWork& work) {
  const float left = steer.time_left - work.time_step;
  steer.time_left = left < 0.0f ? 0.0f : left;
  BattleInterfaceRecord& hud = work.interface_record;
  hud.time_display = static_cast<int16_t>(qvr1::gf::ToInt32Saturating(steer.time_left));
  hud.parts[0].gauge = static_cast<int16_t>(qvr1::gf::ToInt32Saturating(
      qvr1::gf::Fma(steer.time_left * kSteerGaugeScale, kSteerGaugeFactor, kSteerGaugeOffset)));
  if (steer.time_left > 0.0f) return;
  steer.inside = steer.previous_inside;
  if (steer.inside == 0) {
    BattleScenePhaseEnter(3);
    return;
  }
  work.exit_code = kBattleSceneExitWon;
  BattleScenePhaseEnter(2);
}

}  // namespace

void SceneSteerUpdate(uint32_t) {
  BattleSceneWork& work = *gBattleSceneWork;
  SceneSteer& steer = *gSceneSteer;
  IdlePush(steer, work.retry_count);
  BattleSceneRotationDetect();
  TurnPush(steer, work);
  steer.sound_cooldown = steer.sound_cooldown - 1;
  const float drift = steer.drift;
  if (drift > 1.0f || drift < -1.0f) steer.drift = drift > 0.0f ? 1.0f : kSteerDriftLow;
  Move(steer, work.time_step);
  FollowCamera();
  SceneObjectSetPlace();
  RunClock(steer, work);
}

REX_FUNC(SceneSteerUpdate);
