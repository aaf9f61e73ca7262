/*
 * Holds the per-frame work of a running battle, split over four tasks that communicate through the
 * battle work and the system work. The round task derives the time step, by which the dim level
 * and the flash level then move. The view task raises the battle flag and applies the fog, and the
 * flush task draws the queued parts before lowering that flag. The level calculations are separate
 * functions that return a value and leave storing it to the tasks.
 */
#include "game/battle/control/battle_frame_tasks.h"

#include <algorithm>

#include "game/battle/battle_camera/battle_camera_life.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/control/constants.h"
#include "game/battle/control/round_flow.h"
#include "game/battle/state/stage_answers.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/steps/step_watch.h"
#include "game/model/draw/part_queue.h"
#include "game/model/draw/screen_quads.h"
#include "game/render/effect/prim_group_run.h"
#include "game/render/state/light_set.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace gf = qvr1::gf;

namespace {

constexpr uint8_t kBattleKindComLevelRestart = 4;

// One colour byte moved toward `target` by t: byte x (1 - t) + t x target in one fused step, truncated.
uint8_t DimByte(uint8_t byte, float t, float target) {
  const float kept = 1.0f - t;
  // With byte 200, t 0.25 and target 40 the result is 200 x 0.75 + 10 = 160.
  return static_cast<uint8_t>(static_cast<int32_t>(gf::Fma(static_cast<float>(byte), kept, t * target)) & 0xFF);
}

SystemWork& FrameSystemWork() { return SystemWorkAt(*gSystemWork); }

}  // namespace

float BattleDimStepped(const BattleWork& work) {
  const float t = work.dim_level;
  if (BattlePaused(work)) return t;
  const float step = work.time_step;
  // Both branches step from the stored level, so a focus change midway reverses the dimming
  // without a jump.
  if (work.focus_flag == 0) return std::max(gf::Fma(-step, kDimFallRate, t), 0.0f);
  return std::min(gf::Fma(step, kDimRiseRate, t), 1.0f);
}

FogPreset BattleFogDimmed(const FogPreset& fog, float t) {
  FogPreset dimmed = fog;
  dimmed.colour[1] = DimByte(fog.colour[1], t, kDimColour1);
  dimmed.colour[2] = DimByte(fog.colour[2], t, kDimColour2);
  // This byte fades toward 0 instead of a target colour, and byte 0 keeps the stage's value.
  dimmed.colour[3] = static_cast<uint8_t>(static_cast<int32_t>(static_cast<float>(fog.colour[3]) * (1.0f - t)) & 0xFF);
  // The square makes the distance grow slowly at first: t 0.5 gives a quarter of the full
  // distance. Taking the larger value means dimming never pulls the stage's fog distances in.
  const float distance = t * t * kDimFogDistance;
  dimmed.near_distance = std::max(static_cast<float>(fog.near_distance), distance);
  dimmed.far_distance = std::max(static_cast<float>(fog.far_distance), distance);
  return dimmed;
}

bool BattleFlashShown(float level) { return level > 0.0f && level <= 1.0f; }

float BattleFlashDecayed(const BattleWork& work) {
  const float level = work.flash_level;
  // A level such as 1.5 comes back unchanged, so it neither decays nor shows until something sets
  // it within range.
  if (!BattleFlashShown(level)) return level;
  return std::clamp(gf::Fma(-static_cast<float>(work.time_step), work.flash_decay, level), 0.0f, 1.0f);
}

void BattleRoundTask(uint32_t task) {
  QVR1_STEP(RoundStepCurrentPhase, task);
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  const float speed0 = work->fighters[0].speed_factor;
  const float speed1 = work->fighters[1].speed_factor;
  // The slower fighter sets the pace for both: a base of 1 with factors 1 and 0.5 gives 0.5. This
  // follows the phase step, which therefore still ran with the previous time step.
  work->time_step = work->base_time_step * (speed0 < speed1 ? speed0 : speed1);
  work->frame_byte = 0;
  // Only this battle kind takes a new computer level in mid-battle, and the computer fighter is
  // restarted so that it begins with that level.
  if (work->params.battle_kind == kBattleKindComLevelRestart && work->com_level_request != work->com_level) {
    work->com_level = static_cast<uint8_t>(work->com_level_request);
    QVR1_STEP(ComAiStart);
  }
}

void BattleViewTask(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FrameSystemWork().switches.battle_flag = 1;
  MatrixIdentity(0);
  BattleFxBuildMatrices();
  LightSetApply(rex::GuestAddressOf(&work->light_desc[0]), 0.0f, 0.0f);
  ViewSetMatrix(rex::GuestAddressOf(&work->view_matrix));
  const float t = BattleDimStepped(*work);
  work->dim_level = t;
  // The stage's fog is applied every frame and the dimmed version only on top of it, so nothing
  // has to be undone once the level is back at 0.
  CallSceneModule<kModuleEffectFogApplyStage>();
  if (t <= 0.0f) return;
  const uint32_t preset = BattleStageFogPreset();
  if (preset == 0) return;
  // Dimming works on a stack copy. Writing into the stage's preset would make the dimming add up
  // from frame to frame.
  rex::GuestLocal<FogPreset> dimmed;
  *dimmed = BattleFogDimmed(*rex::GuestPtr<FogPreset>(preset), t);
  CallSceneModule<kModuleEffectFogApply>(dimmed.address());
}

// The render core runs the frame's post effects here: the primitive group of
// the system work block (+156).
void BattleDrawFlushTask(uint32_t /*task*/) {
  // The queue is flushed while the battle flag from the view task is still set.
  QVR1_STEP(ModelQueueFlush);
  SystemWork& system = FrameSystemWork();
  system.switches.region_enable_draw = 0;
  system.switches.battle_flag = 0;
  QVR1_STEP(PrimGroupRun, rex::GuestAddressOf(&system.prim_group));
}

void BattleFlashTask(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || !BattleFlashShown(work->flash_level)) return;
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{1.0f, 1.0f, 1.0f, work->flash_level};
  // The level is drawn before it decays, so a flash set to 1 shows at full strength first.
  DrawScreenCopy(colour.address());
  work->flash_level = BattleFlashDecayed(*work);
}

REX_FUNC(BattleRoundTask);
REX_FUNC_AT(BattleViewTask, 0x820DBB30);
REX_FUNC(BattleDrawFlushTask);
REX_FUNC(BattleFlashTask);
