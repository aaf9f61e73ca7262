/*
 * Creates and runs the task that draws the depth-sorted 2D requests first and flushes the model
 * queue after them.
 */
#include "game/ui/draw_list/draw_list_task.h"

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/model/draw/part_queue.h"
#include "game/ui/draw_list/constants.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

uint32_t SpriteDrawListTaskCreate(uint32_t priority) {
  // Only the low 16 bits of the priority count, and their low byte is forced to 0xFF: 0x12010
  // becomes 0x20FF.
  return TaskCreateNamed(rex::GuestAddressOfFunction<&SpriteDrawListTask>(), 0,
                         (priority & 0xFFFF) | kDrawListTaskPriorityLow, kDrawListTaskGroupBits, kDrawListTaskClassBits,
                         kDrawListTaskName);
}

void SpriteDrawListTask(uint32_t /*task*/) {
  DrawListSortAndDraw();
  QVR1_STEP(ModelQueueFlush);
}

REX_FUNC_AT(SpriteDrawListTask, 0x82135508);
REX_FUNC_AT(SpriteDrawListTaskCreate, 0x82135908);
