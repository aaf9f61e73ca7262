/*
 * Posts sprite elements to the draw list from their descriptors, and wraps drawing and clearing
 * that list as task bodies that ignore their task.
 */
#include "game/frontend/widgets/sprite_draw_tasks.h"

#include "game/core/tasks/task_manager.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

void SpriteDescDrawTask(uint32_t task) { SpriteDescPost(task, 0, 0); }

void SpriteDescPost(uint32_t task, uint32_t colour_scale, uint32_t scale_pair) {
  const uint32_t work = task + kSpriteTaskWorkOffset;
  const SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(work);
  // The return comes before the data block is set, so such an element also leaves the current
  // block as it was.
  if (d.entry == 0) return;  // an element without an image (its sheet did not hold it) draws nothing
  TaskSetCurrentData(d.package, d.package_param);
  DrawListAddByPosition(d.entry, d.track_a, d.clock_a, d.length_a, d.track_b, d.clock_b, d.length_b, d.tail,
                        work + offsetof(SpriteElementWork, position), d.flags, colour_scale, scale_pair);
}

void DrawListDrawTask(uint32_t /*task*/) { DrawListDraw(); }

void DrawListClearTask(uint32_t /*task*/) { DrawListClear(); }

REX_FUNC(SpriteDescDrawTask);
REX_FUNC(DrawListDrawTask);
REX_FUNC(DrawListClearTask);
