/*
 * Shows a model that grows or shrinks while its alpha changes, as a battle task that carries its
 * own parameters. The start routine creates the task and copies the caller's block into its work
 * area, so the block is not needed afterwards. Each update then advances that copy, and either
 * ends the task or draws the model from it.
 */
#include "game/battle/command/small_effects.h"

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The work area of a task starts at its +48.
constexpr uint32_t kGrowFadeWork = 48;
constexpr uint32_t kGrowFadeFlagMask = 0xA0000F08u;
constexpr uint32_t kGrowFadeFlagSet = 0x20000A00u;
constexpr uint32_t kGrowFadeStateFlag = 1;
constexpr int32_t kGrowFadeBothWords = 2;
constexpr uint64_t kGrowFadeModeValue = 72;

GrowFadeParams& GrowFadeOf(uint32_t task) { return *rex::GuestPtr<GrowFadeParams>(task + kGrowFadeWork); }

// Advances scale and alpha by one step; false once the age passed the duration.
bool GrowFadeAdvance(GrowFadeParams& w, float step) {
  w.age = float{w.age} + step;
  // The comparison is strict, so a task whose age equals its duration is still drawn once more.
  if (float{w.age} > float{w.duration}) return false;
  // Damping comes first, then acceleration, and the scale moves by the new velocity. With step 1,
  // velocity 0.5, damping -0.1 and acceleration 0.2, the velocity becomes 0.65 and a scale of 1
  // becomes 1.65.
  w.scale_velocity = float{w.scale_velocity} * qvr1::gf::Fma(w.scale_damping, step, 1.0f);
  w.scale_velocity = qvr1::gf::Fma(w.scale_acceleration, step, w.scale_velocity);
  w.scale = qvr1::gf::Fma(step, w.scale_velocity, w.scale);
  // Here the damping acts on alpha itself, and the alpha velocity stays constant.
  float alpha = float{w.alpha} * qvr1::gf::Fma(w.alpha_damping, step, 1.0f);
  alpha = qvr1::gf::Fma(w.alpha_velocity, step, alpha);
  w.alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  return true;
}

void GrowFadeDraw(uint32_t task, const GrowFadeParams& w) {
  // Both mode words must be read before the swap below changes them, since they are written back
  // at the end.
  const uint64_t mode0 = gDrawModeQwords->word[0];
  const uint64_t mode1 = gDrawModeQwords->word[1];
  DrawModifyFlags(kGrowFadeFlagMask, 0, 0, kGrowFadeFlagSet, 0);
  DrawSwapModeQword(kGrowFadeBothWords, kGrowFadeModeValue);
  // The address covers colour and alpha as one four-component vector, so the two fields must stay
  // adjacent.
  DrawSetGlobalColorVec(task + kGrowFadeWork + 16);
  DrawSwapStateFlag(kGrowFadeStateFlag, 1);
  MatrixPush(0);
  MatrixTranslate(task + kGrowFadeWork);
  MatrixScaleXYZ(w.scale, w.scale, w.scale);
  HierDrawB(gCameraFiles->motion_model);
  MatrixPop(1);
  DrawModifyFlags(0, 0xFFFFFFFFu, 0, 0, 0);
  DrawSwapStateFlag(kGrowFadeStateFlag, 0);
  gDrawModeQwords->word[0] = mode0;
  gDrawModeQwords->word[1] = mode1;
}

}  // namespace

void BattleFxKillAll() { BattleTaskKillRun(kSmallEffectKill); }

void FighterStartMatrixDraw(uint32_t params) {
  const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&FxGrowFadeTask>(), kFxGrowFadeTask, "FxGrowFade");
  if (task == 0u) {
    BattleLog().error("battle: the grow-and-fade task could not be created; the flash is not shown");
    return;
  }
  GrowFadeParams& w = GrowFadeOf(task);
  w = *rex::GuestPtr<GrowFadeParams>(params);
  // The age in the caller's block is ignored.
  w.age = 0.0f;
}

void FxGrowFadeTask(uint32_t task) {
  const BattleWork* work = BattleWorkGet();
  GrowFadeParams& w = GrowFadeOf(task);
  // While paused, the task neither ages nor ends, but it is still drawn in its current state.
  if (work != nullptr && work->pause_owner == 0 && !GrowFadeAdvance(w, work->time_step)) {
    TaskKill(task);
    return;
  }
  if (float{w.scale} > 0.0f) GrowFadeDraw(task, w);
}

REX_FUNC(BattleFxKillAll);
REX_FUNC(FighterStartMatrixDraw);
REX_FUNC(FxGrowFadeTask);
