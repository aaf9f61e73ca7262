/*
 * Counts a backdrop's frames in the shared battle interface and turns the share gone into its
 * alpha, rising for the fill and falling for the drain. banner_values holds elapsed frames,
 * duration and ratio, in that order, and banner_vector is what gets drawn.
 */
#include "game/battle/events/backdrop_tasks.h"

#include "game/battle/events/banner_conventions.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/registration.h"

namespace {

// Counts a frame unless stopped, holding at the duration; true once the duration is reached.
bool BackdropStep() {
  BattleInterface& face = BattleIf();
  const float elapsed = face.banner_values[0] + 1.0f;
  // From 0, a duration of 3 gives 1, 2, 3 and then holds, returning true from the third call on.
  face.banner_values[0] = face.banner_values[1] > elapsed ? elapsed : float{face.banner_values[1]};
  return !(face.banner_values[1] > face.banner_values[0]);
}

// The share of the duration gone; a duration of 0 or less is already over.
float BackdropRatio() {
  const BattleInterface& face = BattleIf();
  if (!(face.banner_values[1] > 0.0f)) return 1.0f;
  return face.banner_values[0] / face.banner_values[1];
}

void BackdropSetAlpha(float ratio, float alpha) {
  BattleInterface& face = BattleIf();
  face.banner_values[2] = ratio;
  face.banner_vector.w = alpha;
}

void BackdropDraw() { HudDrawBackdrop(rex::GuestAddressOf(&BattleIf().banner_vector)); }

}  // namespace

void BackdropFillTask(uint32_t /*task*/) {
  if (!BannerStopped()) {
    BackdropStep();
    const float ratio = BackdropRatio();
    BackdropSetAlpha(ratio, ratio);
  }
  BackdropDraw();
}

void BackdropDrainTask(uint32_t /*task*/) {
  if (!BannerStopped()) {
    rex::be<uint32_t>& slot = BannerSlots().backdrop_task;
    if (BackdropStep() && slot != 0u) {
      // slot refers to the live field, so the kill must read it before it is emptied.
      TaskKill(slot);
      slot = 0u;
      BattleIf().banner_mode = 0;
      BattleIf().banner_vector = HudColourVec(hud_constants::kHudBannerVectorInit);
    }
    const float ratio = BackdropRatio();
    // Runs after the reset too: the ratio is then 1, so w ends at 0 whatever the initial vector
    // holds.
    BackdropSetAlpha(ratio, 1.0f - ratio);
  }
  BackdropDraw();
}

REX_FUNC(BackdropFillTask);
REX_FUNC(BackdropDrainTask);
