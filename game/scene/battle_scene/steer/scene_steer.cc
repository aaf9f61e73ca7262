// The steering game's record, bind, start, hook tables and its small hooks.
#include "game/scene/battle_scene/steer/scene_steer.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/battle_scene/battle_scene_phases.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/constants.h"
#include "game/scene/battle_scene/module_clock.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/spin_gauge/spin_gauge.h"
#include "game/scene/battle_scene/steer/steer_constants.h"
#include "game/scene/battle_scene/sub_module_task.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// Shared by the phase hooks and both steering tasks: SceneSteerSetup clears it, SceneSteerStart
// fills in the geometry and SceneSteerBegin resets the counters for play.
REX_GLOBAL(SceneSteer, gSceneSteer);

namespace {

using HookTable = rex::OperationTable<kBattleScenePhaseCount>;

// Motion 1 in the upper half, track 0 in the lower, so the closing motion 0x10001 does not match.
constexpr uint32_t kFirstTrack = 0x10000;
constexpr int32_t kCheerSound = 1;

struct SteerTaskRow {
  uint32_t update;
  uint32_t priority;
  std::string_view name;
};

}  // namespace

REX_GLOBAL(HookTable, gSceneSteerEnterHooks);
REX_GLOBAL(HookTable, gSceneSteerUpdateHooks);

void SceneSteerSetup() {
  *gSceneSteer = SceneSteer{};
  BattleSceneWork& work = *gBattleSceneWork;
  // Which hook runs in which phase: the intro ends after its fixed frames (the
  // spin-gauge game's intro hook, which only counts), the game begins and runs
  // in phase 1, the player's model cheers when cleared, the closing motions
  // run in the failed phase, and both models fall silent in the retry menu
  // and at the exit.
  work.enter_hooks = rex::FillOperationTable<&BattleSceneHookNone, &SceneSteerBegin, &SceneSteerCue, &SceneSteerFinish,
                                             &SceneSteerStopSounds, &SceneSteerStopSounds>(gSceneSteerEnterHooks);
  // The position in each list is the phase number: phase 3, for instance, is entered through
  // SceneSteerFinish and then updated by SceneSteerEvents.
  work.update_hooks =
      rex::FillOperationTable<&SpinGaugeIntroUpdate, &SceneSteerUpdate, &BattleSceneHookNone, &SceneSteerEvents,
                              &BattleSceneHookNone, &BattleSceneHookNone>(gSceneSteerUpdateHooks);
  work.player_slot = SlotAddress(kSteerPlayerSlot);
  work.second_slot = SlotAddress(kSteerGoalSlot);
  for (size_t field : {offsetof(SceneSteer, anchor), offsetof(SceneSteer, direction), offsetof(SceneSteer, side)}) {
    VecSetZero(SceneSteerField(field));
  }
}

// Works from where the models stand at this moment, so both must be placed before it runs. The
// goal-to-player vector gives the camera axis, the sideways axis and the near end of the strip.
// With the models 200 apart on level ground, the eye goes 100 behind the player's chest at height
// 100, looking at the point halfway between the two chests.
void SceneSteerStart() {
  SceneSteer& steer = *gSceneSteer;
  steer.clockwise_count = 0;
  steer.anticlockwise_count = 0;
  steer.time_left = kSteerTimeLimit;
  steer.inside = 1;
  steer.previous_inside = 1;
  const uint32_t player = SlotAddress(kSteerPlayerSlot);
  const uint32_t goal = SlotAddress(kSteerGoalSlot);
  const float distance = VecDistance(SlotPosition(player), SlotPosition(goal));
  const uint32_t direction = SceneSteerField(offsetof(SceneSteer, direction));
  const uint32_t side = SceneSteerField(offsetof(SceneSteer, side));
  VecCopy(SceneSteerField(offsetof(SceneSteer, anchor)), SlotPosition(player));
  VecSubTo(direction, SlotPosition(player), SlotPosition(goal));
  rex::GuestLocal<Vec4> up;
  *up = {0.0f, 1.0f, 0.0f, 1.0f};
  // Only the axes matter here, since both lengths are set just below. A player at +z of the goal
  // gives (0, 0, d) x (0, 1, 0) = (-d, 0, 0), so positive drift moves the model towards -x.
  VecCross(side, direction, up.address());
  VecSetLengthTo(direction, direction, kSteerDirectionLength);
  VecSetLengthTo(side, side, kSteerSideLength);
  const uint32_t eye = SceneCameraField(offsetof(SceneCameraPlayer, offset));
  VecSetLengthTo(eye, direction, kSteerFraction * distance);
  VecAdd(eye, SlotNodePosition(player, kSceneNodeChest));
  // Set after the addition, because it replaces the height that the chest position brought in.
  gSceneCameraPlayer->offset.y = kSteerEyeHeight * distance;
  VecLerp(SceneCameraField(offsetof(SceneCameraPlayer, target)), SlotNodePosition(player, kSceneNodeChest),
          SlotNodePosition(goal, kSceneNodeChest), kSteerFraction);
  BattleSceneCameraApply();
  const SteerTaskRow rows[] = {
      {rex::GuestAddressOfFunction<&SceneSteerEventsB>(), kSteerEventsPriority, kSteerEventsName},
      {rex::GuestAddressOfFunction<&SceneSteerPathDraw>(), kSteerPathPriority, kSteerPathName},
  };
  for (size_t row = 0; row < std::size(rows); ++row) {
    // The ids are kept for SceneSteerFinish to kill; a refused task leaves 0, which is skipped
    // there.
    steer.tasks[row] =
        BattleSceneSubTaskCreate(rows[row].update, rows[row].priority, kBattleSceneClassGame, rows[row].name);
  }
}

void SceneSteerBegin() {
  SlotAt(gBattleSceneWork->second_slot).second_target = kSteerGoalWeight;
  CallBattleScene<kCallScenePlayerSpawn>(kBattleScenePlayerZero, 1);
  SceneSteer& steer = *gSceneSteer;
  steer.drift = 0.0f;
  // IdlePush lowers the count before testing it, so 45 puts the first random push in the 45th play
  // frame.
  steer.idle_countdown = kSteerFirstIdleCountdown;
  steer.time_left = kSteerTimeLimit;
  steer.clockwise_count = 0;
  steer.anticlockwise_count = 0;
  // Zero still holds the step sound back, as only a negative value lets it play; the first play
  // frame lowers it to -1.
  steer.sound_cooldown = 0;
}

void SceneSteerCue() { SceneSlotPlaySound(SlotAddress(kSteerPlayerSlot), kCheerSound); }

// The goal's slot is left out, as the steering game plays its slot sounds on slots 0 and 2.
void SceneSteerStopSounds() {
  SceneSlotStopSound(SlotAddress(kSteerPlayerSlot));
  SceneSlotStopSound(SlotAddress(kSteerTwinSlot));
}

void SceneSteerEventsB(uint32_t) {
  const SceneModelSlot& twin = (*gSceneSlots)[kSteerTwinSlot];
  if (BattleScenePaused() || twin.motion_code != kFirstTrack) return;
  for (const SteerCue& cue : kSteerSlot2Cues) {
    // The window excludes the old time and includes the new one, so a cue does not repeat: 14 to
    // 15 plays the cue at 15, 15 to 16 does not.
    if (twin.previous_time < cue.time && cue.time <= twin.time) BattleSceneCuePlay(cue.sound);
  }
}

REX_FUNC(SceneSteerSetup);
REX_FUNC(SceneSteerStart);
REX_FUNC(SceneSteerBegin);
REX_FUNC(SceneSteerCue);
REX_FUNC(SceneSteerStopSounds);
REX_FUNC(SceneSteerEventsB);
