/*
 * Creates tasks with the module's group bits filled in, so that callers cannot omit them.
 */
#include "game/scene/battle_scene/sub_module_task.h"

#include "game/core/tasks/task_create_named.h"

uint32_t BattleSceneSubTaskCreate(uint32_t update, uint32_t priority, uint32_t class_bits, std::string_view name) {
  return TaskCreateNamed(update, 0, priority, kBattleSceneGroupBits, class_bits, name);
}
