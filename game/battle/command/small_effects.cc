#include "game/battle/command/small_effects.h"

#include "game/battle/battle_tasks.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/registration.h"

void BattleFxKillAll() {
  TaskKillGroup(kSmallEffectKill.group_mask, kSmallEffectKill.class_mask, kSmallEffectKill.mode);
}

REX_FUNC(BattleFxKillAll);
