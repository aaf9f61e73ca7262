// What the resource-set screen's states share: the switch of a task to its
// next state (logged for the screen's own task), the creation of an element
// with its follow-up image, and the floats of the game image they read.
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/resource_set/constants.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/widgets/state_log.h"
#include "game/ui/sprite/sprite_elements.h"
#include "rex/memory/guest_access.h"

// The task runs `state` from the next frame on; the screen's own task logs the state it enters.
inline void FrontSetInstall(uint32_t task, uint32_t state) {
  rex::GuestPtr<TaskRecord>(task)->update = state;
  if (task == gFrontResourceSet->tasks[kFrontSetScreenTask]) FrontStateLog("resource set", state);
}

inline void FrontSetCreateElement(const resource_set::ElementImage& e) {
  SpriteCreate(e.element, e.image, e.mode, 0);
  if (e.next != resource_set::kNoNext) SpriteSetFrame(e.element, e.next);
}

inline float FrontSetImageFloat(uint32_t address) { return rex::Load<float>(address); }
