// The spin-gauge game's record, bind, start, hook tables and its small hooks.
#include "game/scene/battle_scene/spin_gauge/spin_gauge.h"

#include <cstddef>

#include "game/core/math/vec4.h"
#include "game/render/view/render_settings.h"
#include "game/scene/battle_scene/battle_scene_phases.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/spin_gauge/spin_gauge_constants.h"
#include "game/services/input/pads.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(SpinGauge, gSpinGauge);

namespace {

using HookTable = rex::OperationTable<kBattleScenePhaseCount>;

// Slot indices into gSceneSlots. They are turned into guest addresses once, in SpinGaugeBind.
constexpr int32_t kPlayerSlot = 1;
constexpr int32_t kSecondSlot = 2;
constexpr int32_t kStartVoiceSound = 0;

// Leaves the pad alone when the vibration setting is 0. The player number is widened as a signed
// value before it becomes the unsigned pad argument.
void StopVibrationWhenOn() {
  const BattleSceneWork& work = *gBattleSceneWork;
  if (work.vibration_setting != 0) PadStopVibration(static_cast<uint32_t>(static_cast<int32_t>(work.player)));
}

}  // namespace

REX_GLOBAL(HookTable, gSpinGaugeEnterHooks);
REX_GLOBAL(HookTable, gSpinGaugeUpdateHooks);

// Has to run before the start and the hooks, because they reach the fighter through the
// player_slot stored here. The cleared charge_task counts as "no task" for StartChargeEffects.
void SpinGaugeBind() {
  *gSpinGauge = SpinGauge{};
  BattleSceneWork& work = *gBattleSceneWork;
  // Which hook runs in which phase: the reset as phase 0 begins, the fighter's
  // voice once the game is cleared, silence in the retry menu and at the exit,
  // and the vibration held off through the cleared phase and the retry menu.
  work.enter_hooks =
      rex::FillOperationTable<&SpinGaugeReset, &BattleSceneHookNone, &SpinGaugeVoiceStart, &SpinGaugeFailEnter,
                              &SpinGaugeSilence, &SpinGaugeSilence>(gSpinGaugeEnterHooks);
  // An entry's position is its phase number: entry 3 is SpinGaugeFailUpdate here and
  // SpinGaugeFailEnter in the table above. Moving an entry breaks the numbers that the hooks pass
  // to BattleScenePhaseEnter.
  work.update_hooks = rex::FillOperationTable<&SpinGaugeIntroUpdate, &SpinGaugePlayUpdate, &SpinGaugeHoldVibrationOff,
                                              &SpinGaugeFailUpdate, &SpinGaugeHoldVibrationOff, &BattleSceneHookNone>(
      gSpinGaugeUpdateHooks);
  work.player_slot = SlotAddress(kPlayerSlot);
  work.second_slot = SlotAddress(kSecondSlot);
}

// Needs the node positions of both models to be computed already, since the camera is built from
// them.
void SpinGaugeStart() {
  SpinGauge& game = *gSpinGauge;
  game.time_left = kSpinGaugeTimeLimit;
  game.gauge = 0.0f;
  const uint32_t player = gBattleSceneWork->player_slot;
  const uint32_t second = gBattleSceneWork->second_slot;
  const uint32_t eye = SceneCameraField(offsetof(SceneCameraPlayer, offset));
  // The direction from the fighter's chest to the second model's is scaled before the chest is
  // added; scaling afterwards would stretch a world position. With chests at (0, 100, -60) and (0,
  // 100, 0), the difference (0, 0, 60) becomes (0, 0, 150) and the point ends at (0, 100, 90).
  VecSubTo(eye, SlotNodePosition(second, kSceneNodeChest), SlotNodePosition(player, kSceneNodeChest));
  VecSetLengthTo(eye, eye, kSpinGaugeCameraDistance);
  VecAdd(eye, SlotNodePosition(player, kSceneNodeChest));
  VecCopy(SceneCameraField(offsetof(SceneCameraPlayer, target)), SlotNodePosition(player, kSceneNodeHead));
  BattleSceneCameraApply();
}

// Leaves charge_task as it is. With spawned at 0 the next turn calls StartChargeEffects, which
// keeps a task that still exists.
void SpinGaugeReset() {
  SpinGauge& game = *gSpinGauge;
  game.voice_cooldown = 0;
  game.gauge = 0.0f;
  game.time_left = kSpinGaugeTimeLimit;
  game.spawned = 0;
  SceneObjectSet& set = *gSceneObjectSet;
  // The x place follows the frame width at the time of the reset: a width of 1280 gives 640.
  set.position = {*gFrameWidth * kSpinGaugeObjectX, kSpinGaugeObjectY, 0.0f, 1.0f};
  set.mode = kSpinGaugeObjectMode;
  set.frame = 0;
}

void SpinGaugeIntroUpdate(uint32_t) {
  if (gBattleSceneWork->frame_counter >= kSpinGaugeIntroFrames) BattleScenePhaseEnter(1);
}

void SpinGaugeSilence() { SceneSlotStopSound(gBattleSceneWork->player_slot); }

// SpinGaugePlayUpdate sets the vibration going before it enters phase 2, so it is stopped here as
// well as in the phase's updates.
void SpinGaugeVoiceStart() {
  StopVibrationWhenOn();
  SceneSlotPlaySound(gBattleSceneWork->player_slot, kStartVoiceSound);
}

// Ignores its argument, which lets SpinGaugeFailEnter call it directly with 0.
void SpinGaugeHoldVibrationOff(uint32_t) { StopVibrationWhenOn(); }

REX_FUNC(SpinGaugeBind);
REX_FUNC(SpinGaugeStart);
REX_FUNC(SpinGaugeReset);
REX_FUNC(SpinGaugeIntroUpdate);
REX_FUNC(SpinGaugeSilence);
REX_FUNC(SpinGaugeVoiceStart);
REX_FUNC(SpinGaugeHoldVibrationOff);
