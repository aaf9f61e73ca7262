#include "game/battle/events/backdrop_tasks.h"

#include <algorithm>

#include "game/battle/hud/battle_interface.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/registration.h"

namespace {

// Counts a frame unless the HUD is stopped; true once the duration is reached.
bool BackdropStep() {
  BattleInterface& face = BattleIf();
  if (!HudStopped()) face.banner_values[0] = std::min<float>(face.banner_values[0] + 1.0f, face.banner_values[1]);
  return face.banner_values[0] >= face.banner_values[1];
}

}  // namespace

// The backdrop's drawing (HudDrawBackdrop with the banner vector) comes with the banner conventions.
void BackdropFillTask(uint32_t /*task*/) { BackdropStep(); }

void BackdropDrainTask(uint32_t task) {
  if (!BackdropStep()) return;
  rex::be<uint32_t>& slot = BannerSlots().backdrop_task;
  if (slot == task) slot = 0u;
  BattleIf().banner_mode = 0;
  TaskKill(task);
}

REX_FUNC(BackdropFillTask);
REX_FUNC(BackdropDrainTask);
