#include "game/ui/draw_list/draw_list_task.h"

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/draw/part_queue.h"
#include "game/ui/draw_list/constants.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

uint32_t SpriteDrawListTaskCreate(uint32_t priority) {
  rex::GuestStackAllocation name(static_cast<uint32_t>(kDrawListTaskName.size()) + 1);
  rex::WriteGuestString(name.address(), kDrawListTaskName, kDrawListTaskName.size() + 1);
  return TaskCreate(rex::GuestAddressOfFunction<&SpriteDrawListTaskUpdate>(), 0, priority, kDrawListTaskGroupBits,
                    kDrawListTaskClassBits, name.address());
}

void SpriteDrawListTaskUpdate(uint32_t /*task*/) {
  DrawListSortAndDraw();
  QVR1_STEP(ModelQueueFlush);
}

REX_FUNC(SpriteDrawListTaskCreate);
REX_FUNC(SpriteDrawListTaskUpdate);
