#include "game/scene/battle_scene/sub_module_task.h"

#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

uint32_t BattleSceneSubTaskCreate(uint32_t update, uint32_t priority, uint32_t class_bits, std::string_view name) {
  rex::GuestStackAllocation guest_name(static_cast<uint32_t>(name.size()) + 1);
  rex::WriteGuestString(guest_name.address(), name, name.size() + 1);
  return TaskCreate(update, 0, priority, kBattleSceneGroupBits, class_bits, guest_name.address());
}
