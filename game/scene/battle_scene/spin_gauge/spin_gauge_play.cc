// The spin-gauge game's play phase: each turn fills the gauge by how soon it
// followed the last one, drives the fighter's turning motion, the charge
// effects and the pad's vibration; the time runs down and decides the game.
#include <cstddef>
#include <cstdint>

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/battle_scene/battle_scene_phases.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/constants.h"
#include "game/scene/battle_scene/module_clock.h"
#include "game/scene/battle_scene/rotation_detector.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/spin_gauge/spin_gauge.h"
#include "game/scene/battle_scene/spin_gauge/spin_gauge_constants.h"
#include "game/scene/battle_scene/sub_module_task.h"
#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kTurnVoiceSound = 1;
constexpr int32_t kChargeSound = 1;

// The charge-sound task's timer: the float in its first work word.
rex::be<float>& ChargeTimer(uint32_t task) {
  return *rex::GuestPtr<rex::be<float>>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}

// The charge effects and their sound end after a stretch without turns.
void StopChargeEffects(SpinGauge& game) {
  CallBattleScene<kCallFighterExtraStop>(kBattleScenePlayerZero, 0);
  // Zeroing the handle lets StartChargeEffects create a new task at the next turn and keeps this
  // one from being killed twice.
  if (game.charge_task != 0u) {
    TaskKill(game.charge_task);
    game.charge_task = 0u;
  }
  game.spawned = 0;
}

// Runs on the first turn after a reset or an idle stretch. If no task could be created, spawned
// still becomes 1, so later turns do not try again until the effects have stopped or the game is
// reset.
void StartChargeEffects(SpinGauge& game) {
  CallBattleScene<kCallScenePlayerSpawn>(kBattleScenePlayerZero, 1);
  if (game.charge_task == 0u) {
    game.charge_task = BattleSceneSubTaskCreate(rex::GuestAddressOfFunction<&SpinGaugeChargeSoundTask>(),
                                                kSpinGaugeChargePriority, kBattleSceneClassGame, kSpinGaugeChargeName);
    // A timer of 0 is used up by the first countdown, so the sound starts without waiting a full
    // period.
    if (game.charge_task != 0u) ChargeTimer(game.charge_task) = 0.0f;
  }
  game.spawned = 1;
}

void Turn(BattleSceneWork& work, SpinGauge& game, SceneModelSlot& fighter) {
  // Each retry makes the game easier by widening the window: after two retries it is 30 + 3 x 2 =
  // 36 frames.
  const int32_t window = kSpinGaugeWindowBase + kSpinGaugeWindowPerRetry * work.retry_count;
  const int32_t since = work.frames_since_rotation;
  // Capped at the window, so a late turn gains nothing instead of draining the gauge.
  const int32_t gap = since < window ? since : window;
  // With a window of 30, a gap of 10 and a time step of 1, the gain is 0.1 x 20 = 2 points.
  const float gained = kSpinGaugeFillFactor * static_cast<float>(window - gap);
  const float gauge = qvr1::gf::Fma(gained, work.time_step, game.gauge);
  game.gauge = gauge > kSpinGaugeMaximum ? kSpinGaugeMaximum : gauge;
  // The same gap of 10 gives 1 - 10 / 30, about 0.67; a gap of the whole window gives 0. Only the
  // target is set, and the slot's second weight moves towards it.
  fighter.second_target = gap < kSpinGaugeFastTurnFrames
                              ? 1.0f
                              : kSpinGaugeWeightBase - static_cast<float>(gap) / static_cast<float>(window);
  // The gap has been read by now, so the count can restart. SpinGaugePlayUpdate takes either mark
  // as a turn, so both are cleared once this one is counted.
  work.frames_since_rotation = 0;
  work.clockwise = 0;
  work.anticlockwise = 0;
  // The cooldown drops by one on every play update and goes on below zero, hence the comparison
  // with <=.
  if (game.voice_cooldown <= 0) {
    SceneSlotPlaySound(work.player_slot, kTurnVoiceSound);
    game.voice_cooldown = kSpinGaugeVoiceCooldown;
  }
  CallBattleScene<kCallScenePlayerSetFloat>(kBattleScenePlayerZero,
                                            kSpinGaugePlayerFactor2 * (kSpinGaugePlayerFactor1 * game.gauge));
  if (game.spawned == 0) StartChargeEffects(game);
}

// Idle frames count up; the charge effects stop once, as the count reaches the limit.
void Idle(BattleSceneWork& work, SpinGauge& game, SceneModelSlot& fighter) {
  // Until the limit is reached the fighter keeps the target of the last turn, so short pauses do
  // not stop the turning motion.
  const auto since = static_cast<int16_t>(work.frames_since_rotation + 1);
  work.frames_since_rotation = since;
  if (since != kSpinGaugeIdleFrames) return;
  fighter.second_target = 0.0f;
  StopChargeEffects(game);
}

// Drops the fraction and keeps the low eight bits, so large values wrap instead of saturating:
// 200.7 gives 200, but 300 gives 44.
uint8_t LowByte(float value) { return static_cast<uint8_t>(static_cast<int64_t>(value)); }

void Vibrate(BattleSceneWork& work, const SceneModelSlot& fighter) {
  const float weight = fighter.second_weight;
  // Byte 0 is only ever 0 or 1 for weights from 0 to 1: it switches on at 0.5, and the 2 reached
  // at 1.0 is brought back to 1. Byte 1 is graded, 100 at 0.5 and 200 at 1.0.
  const uint8_t fast = LowByte(kSpinGaugeVibrationFast * weight);
  work.vibration_program[0] = fast >= 2 ? 1 : fast;
  work.vibration_program[1] = LowByte(kSpinGaugeVibrationSlow * weight);
  PadVibratePattern(static_cast<uint32_t>(static_cast<int32_t>(work.player)),
                    gBattleSceneWork.address() + static_cast<uint32_t>(offsetof(BattleSceneWork, vibration_program)));
}

void RunClock(BattleSceneWork& work, SpinGauge& game) {
  const float left = game.time_left - work.time_step;
  game.time_left = left < 0.0f ? 0.0f : left;
  BattleInterfaceRecord& hud = work.interface_record;
  hud.time_display = static_cast<int16_t>(qvr1::gf::ToInt32Saturating(game.time_left));
  // T2 is negative, so the subtraction adds: the bar is about 100 at full time and 1 at none. The
  // 0 that SpinGaugeFailEnter writes lies below this range.
  hud.parts[0].gauge =
      static_cast<int16_t>(1 - qvr1::gf::ToInt32Saturating(kSpinGaugeTimeBar2 * (kSpinGaugeTimeBar1 * game.time_left)));
  hud.parts[0].second_value = static_cast<int16_t>(qvr1::gf::ToInt32Saturating(game.gauge));
}

}  // namespace

// Detection comes first because its marks choose between Turn and Idle. The clock runs after the
// turn is counted, so a turn in the last frame still fills the gauge.
void SpinGaugePlayUpdate(uint32_t) {
  BattleSceneWork& work = *gBattleSceneWork;
  SpinGauge& game = *gSpinGauge;
  SceneModelSlot& fighter = SlotAt(work.player_slot);
  BattleSceneRotationDetect();
  if (work.clockwise == 0 && work.anticlockwise == 0) {
    Idle(work, game, fighter);
  } else {
    Turn(work, game, fighter);
  }
  Vibrate(work, fighter);
  game.voice_cooldown = game.voice_cooldown - 1;
  VecCopy(SceneCameraField(offsetof(SceneCameraPlayer, target)), SlotNodePosition(work.player_slot, kSceneNodeHead));
  RunClock(work, game);
  // Tested before the time, so a gauge that fills in the frame the time runs out still wins.
  if (game.gauge >= kSpinGaugeMaximum) {
    work.exit_code = kBattleSceneExitWon;
    BattleScenePhaseEnter(2);
  } else if (game.time_left <= 0.0f) {
    BattleScenePhaseEnter(3);
  }
}

// A pause returns before the timer is touched, so the countdown resumes where it stood.
void SpinGaugeChargeSoundTask(uint32_t task) {
  if (BattleScenePaused()) return;
  rex::be<float>& timer = ChargeTimer(task);
  const float left = timer - BattleSceneTimeStep();
  timer = left;
  if (left > 0.0f) return;
  BattleSceneCuePlay(kChargeSound);
  // Restarts from the full period and drops any overshoot: with a time step of 3, the timer goes
  // from 20 to -1 in seven frames and then back to 20.
  timer = kSpinGaugeChargePeriod;
}

REX_FUNC(SpinGaugePlayUpdate);
REX_FUNC(SpinGaugeChargeSoundTask);
