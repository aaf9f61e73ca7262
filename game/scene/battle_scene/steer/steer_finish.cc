// The steering game's failed phase: the steering stops, both models play
// their closing motions under camera curve 0 with cued sounds, and the retry
// menu follows once the curve has ended.
#include <cstddef>
#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "game/scene/battle_scene/battle_scene_phases.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/steer/scene_steer.h"
#include "game/scene/battle_scene/steer/steer_constants.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kClosingMotion = 0x10001;  // motion 1, track 1
constexpr int32_t kClosingCurve = 0;
constexpr int32_t kFailSound = 1;
constexpr int32_t kTwinNodeDisplay = 1;

// Rewinds the slot and clears the loop and finished flags, so that the motion runs once from time
// 0.
void StartClosingMotion(SceneModelSlot& slot) {
  slot.yaw = 0.0f;
  slot.motion_code = kClosingMotion;
  slot.time = 0.0f;
  slot.finished = 0;
  slot.blend_weight = kSteerClosingBlend;
  slot.loop = 0;
}

// True for the step that crosses the given time: 29.5 to 30.5 reaches 30, while 30 to 31 does not.
bool Reached(const SceneModelSlot& slot, float time) { return slot.previous_time < time && time <= slot.time; }

}  // namespace

void SceneSteerFinish() {
  SceneSteer& steer = *gSceneSteer;
  for (auto& task : steer.tasks) {
    // Ends the strip and the first-track cues; the id is then zeroed so that a second run would
    // not kill it again.
    if (task != 0u) TaskKill(task);
    task = 0u;
  }
  StartClosingMotion((*gSceneSlots)[kSteerPlayerSlot]);
  StartClosingMotion((*gSceneSlots)[kSteerTwinSlot]);
  SceneCameraPlayer& camera = *gSceneCameraPlayer;
  camera.time = 0.0f;
  camera.curve = kClosingCurve;
  // During play this field holds the eye position; here it takes slot 2's place for the curve.
  camera.offset = (*gSceneSlots)[kSteerTwinSlot].position;
  SceneSlotPlaySound(SlotAddress(kSteerTwinSlot), kFailSound);
}

void SceneSteerEvents(uint32_t) {
  const SceneModelSlot& twin = (*gSceneSlots)[kSteerTwinSlot];
  if (Reached(twin, kSteerNodeSwitchTime)) {
    SceneSlotSetDisplayWord(SlotAddress(kSteerTwinSlot), kSceneNodeRightHand, kTwinNodeDisplay);
  }
  const SceneModelSlot& player = (*gSceneSlots)[kSteerPlayerSlot];
  for (const SteerCue& cue : kSteerSlot0Cues) {
    if (!Reached(player, cue.time)) continue;
    BattleSceneCuePlay(cue.sound);
    // Only the first cue, at time 10, empties the gauge. The loop variable must stay a reference,
    // as a copy would never have the table entry's address.
    if (&cue == &kSteerSlot0Cues[0]) gBattleSceneWork->interface_record.parts[0].gauge = 0;
  }
  // Entering phase 4 also runs SceneSteerStopSounds, which silences both models.
  if (gSceneCameraPlayer->finished != 0) BattleScenePhaseEnter(4);
}

REX_FUNC(SceneSteerFinish);
REX_FUNC(SceneSteerEvents);
