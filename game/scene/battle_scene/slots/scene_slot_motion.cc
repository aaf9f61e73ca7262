// The model slots' per-frame update: pose from the selected motion, blend
// weights, node positions and motion times.
#include <cmath>
#include <optional>
#include <utility>

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/data/motion_file.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/model/pose/pose_blend.h"
#include "game/model/pose/world_walk.h"
#include "game/scene/battle_scene/module_clock.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kChannel0 = 0;

// The length of the track the slot's motion code selects; empty (logged once
// per instance and code) when no bound motion has that track.
std::optional<int32_t> TrackLength(const SceneModelSlot& slot) {
  static std::pair<uint32_t, uint32_t> last_refused{0, 0};
  const uint32_t code = slot.motion_code;
  // The upper half of the code is the motion number counted from 1, the lower half the track.
  // 0x10001 is motion 1, track 1, and is looked up in motions[0].
  const int32_t motion = static_cast<int32_t>(code) >> 16;
  const uint32_t track = code & 0xFFFF;
  const ModelInstance& instance = InstanceAt(slot.instance);
  if (motion >= 1 && motion <= qvr1::model::kMotionSlots) {
    const uint32_t set = instance.motions[motion - 1].address();
    // The bound address is tested before the set is read, and the track against the clip count
    // before the clip is fetched.
    if (set != 0 && static_cast<int32_t>(track) < rex::GuestPtr<MotionSet>(set)->clip_count) {
      return MotionSetClip(*rex::GuestPtr<MotionSet>(set), track)->frame_count;
    }
  }
  if (last_refused != std::pair{static_cast<uint32_t>(slot.instance), code}) {
    last_refused = {slot.instance, code};
    rex::log::Get("scene").error("the battle scene's slot {} selects motion 0x{:08X}, which its model has not bound",
                                 static_cast<int16_t>(slot.index), code);
  }
  return std::nullopt;
}

void MoveWeights(SceneModelSlot& slot) {
  const float step = BattleSceneTimeStep();
  // The blend weight only climbs, at a rate scaled by the time step, and is held at 1.
  float blend = qvr1::gf::Fma(step, kSceneSlotBlendRate, slot.blend_weight);
  slot.blend_weight = blend > 1.0f ? 1.0f : blend;
  if (slot.two_channels == 0) return;
  const float target = slot.second_target;
  const float second = slot.second_weight;
  // Close to the target the weight takes its exact value, which ends the approach instead of
  // leaving it to step back and forth around the target.
  if (std::fabs(target - second) < kSceneSlotSecondSnap) {
    slot.second_weight = target;
  } else if (second < target) {
    slot.second_weight = second + step * kSceneSlotSecondRate;
  } else {
    slot.second_weight = second - step * kSceneSlotSecondRate;
  }
}

}  // namespace

void SceneSlotUpdateMotion(uint32_t slot_address) {
  SceneModelSlot& slot = SlotAt(slot_address);
  const uint32_t instance_address = slot.instance;
  if (instance_address == 0) return;
  // The slot's motion code is applied to channel 0 on each update, so writing slot.motion_code is
  // enough to change the motion. The second channel keeps what SceneSlotsStart gave it.
  ModelSetMotion(instance_address, kChannel0, slot.motion_code);
  ModelInstance& instance = InstanceAt(instance_address);
  instance.players[kPlayerA].time = slot.time;
  // Both players get the same time, which keeps the two tracks in step while their poses are
  // blended.
  if (slot.two_channels != 0) instance.players[kPlayerB].time = slot.time;
  MotionUpdate(instance_address, kMotionUpdateFull);
  MotionBlendPose(instance_address, slot.second_weight, slot.blend_weight);
  SceneSlotComputeNodes(slot_address);
  // Weights move after the pose is built, so a change shows in the next update. While paused the
  // pose is still rebuilt, but from unchanged weights.
  if (!BattleScenePaused()) MoveWeights(slot);
}

void SceneSlotComputeNodes(uint32_t slot_address) {
  SceneModelSlot& slot = SlotAt(slot_address);
  if (slot.instance == 0u) return;
  const ModelInstance& instance = InstanceAt(slot.instance);
  // The node matrices read below come from this call, so it has to follow the pose blending.
  ModelComputeWorld(slot.instance);
  MatrixSaveCurrent(0);
  for (int32_t e = 0; e < kSceneSlotNodes; ++e) {
    const int32_t node = slot.nodes[e];
    // A node the model lacks is stored as -1; its position is left as it was.
    if (node < 0 || node >= instance.node_count) continue;
    MatrixSetCurrent(instance.world.address() + static_cast<uint32_t>(node) * sizeof(Matrix44));
    // The instance's matrices do not contain the slot's placement. The yaw is applied here and the
    // slot's position added to the resulting translation.
    MatrixRotateYPost(slot.yaw * kSceneSlotAngleUnit);
    const uint32_t position = rex::GuestAddressOf(&slot.node_positions[e]);
    MatrixGetTranslation(position);
    VecAdd(position, rex::GuestAddressOf(&slot.position));
  }
  MatrixRestoreSaved();
}

void SceneSlotAdvanceTime(uint32_t slot_address) {
  SceneModelSlot& slot = SlotAt(slot_address);
  if (slot.instance == 0u) return;
  const std::optional<int32_t> length = TrackLength(slot);
  // Without a valid track there is no end to compare with, so the time stands still.
  if (!length || BattleScenePaused()) return;
  const float step = BattleSceneTimeStep();
  const auto end = static_cast<float>(*length);
  slot.previous_time = slot.time;
  float time = slot.time + step;
  // With a track of 60 frames and a step of 1, time 59 reaches 60 and sets finished. A looping
  // slot goes on at 0; any other returns to 59 and repeats this on each call, staying on the last
  // frame. The flag is not cleared here.
  if (time >= end) {
    slot.finished = 1;
    time = slot.loop == 0 ? end - step : time - end;
  }
  slot.time = time;
}

void SceneSlotsUpdateTask(uint32_t) {
  for (int32_t n = 0; n < kSceneSlotCount; ++n) SceneSlotUpdateMotion(SlotAddress(n));
  if (BattleScenePaused()) return;
  // Times advance only after all poses are built, so each pose shows the time before this step.
  for (int32_t n = 0; n < kSceneSlotCount; ++n) SceneSlotAdvanceTime(SlotAddress(n));
}

REX_FUNC(SceneSlotUpdateMotion);
REX_FUNC(SceneSlotComputeNodes);
REX_FUNC(SceneSlotAdvanceTime);
REX_FUNC(SceneSlotsUpdateTask);
