// The spin-gauge game's failed phase: the charge effects end, the fighter plays
// its failure motion with two cued sounds, and the retry menu follows once the
// motion has finished.
#include <cstddef>
#include <cstdint>

#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/battle_scene/battle_scene_phases.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/constants.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/spin_gauge/spin_gauge.h"
#include "game/scene/battle_scene/spin_gauge/spin_gauge_constants.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kFailureMotion = 0x10002;  // motion 1, track 2
constexpr int32_t kFailureNode19Display = 18;
constexpr int32_t kFailureSound = 2;
constexpr int32_t kObjectSetHidden = -1;

}  // namespace

// Switches the fighter from the turning motion to the failure motion and shuts down what the play
// phase may have left running: vibration, gauge display, scene player, extra effects and charge
// sound.
void SpinGaugeFailEnter() {
  BattleSceneWork& work = *gBattleSceneWork;
  SpinGaugeHoldVibrationOff(0);
  const uint32_t fighter_address = work.player_slot;
  SceneModelSlot& fighter = SlotAt(fighter_address);
  // SpinGaugeFailUpdate moves on as soon as this is non-zero, so a 1 left by an earlier motion
  // would skip the failure motion.
  fighter.finished = 0;
  fighter.motion_code = kFailureMotion;
  fighter.time = 0.0f;
  // A looping motion wraps its time at the end; this one must reach its end for the phase to
  // finish.
  fighter.loop = 0;
  fighter.blend_weight = kSpinGaugeFailBlendStart;
  // Weight and target are both cleared, so that no strength from the last turn carries over into
  // the failure motion.
  fighter.two_channels = 0;
  fighter.second_weight = 0.0f;
  fighter.second_target = 0.0f;
  SceneSlotSetDisplayWord(fighter_address, kSceneNodeRightToe, kFailureNode19Display);
  SceneSlotSetDisplayWord(fighter_address, kSceneNodeLeftHand, 0);
  SceneSlotSetDisplayWord(fighter_address, kSceneNodeRightHand, 0);
  work.interface_record.parts[0].gauge = 0;
  gSceneObjectSet->mode = kObjectSetHidden;
  SceneSlotPlaySound(fighter_address, kFailureSound);
  CallBattleScene<kCallScenePlayerKillTask>(kBattleScenePlayerZero, 0);
  CallBattleScene<kCallFighterExtraStop>(kBattleScenePlayerZero, 0);
  SpinGauge& game = *gSpinGauge;
  // The handle is zeroed along with the kill, because a non-zero value is taken elsewhere as a
  // running task. The spawned flag stays until SpinGaugeReset.
  if (game.charge_task != 0u) {
    TaskKill(game.charge_task);
    game.charge_task = 0u;
  }
}

void SpinGaugeFailUpdate(uint32_t) {
  const uint32_t fighter_address = gBattleSceneWork->player_slot;
  const SceneModelSlot& fighter = SlotAt(fighter_address);
  VecCopy(SceneCameraField(offsetof(SceneCameraPlayer, target)), SlotNodePosition(fighter_address, kSceneNodeHead));
  for (const SpinGaugeCue& cue : kSpinGaugeFailCues) {
    // Open at the start and closed at the end, so a cue sounds once as the time passes it: a step
    // from 19 to 20 plays the cue at 20, and the next step, starting at 20, does not. At time 0
    // neither cue can match, whatever previous_time still holds.
    if (fighter.previous_time < cue.time && cue.time <= fighter.time) BattleSceneCuePlay(cue.sound);
  }
  if (fighter.finished != 0) BattleScenePhaseEnter(4);
}

REX_FUNC(SpinGaugeFailEnter);
REX_FUNC(SpinGaugeFailUpdate);
