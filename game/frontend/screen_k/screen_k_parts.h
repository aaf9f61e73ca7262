// What screen K's files share: its tasks, the bounded look-ups of its sheets'
// images and the element pairs (a draw task and the animation task driving it).
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_k/screen_k.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "rex/cpu/guest_call.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

rex::log::Logger& ScreenKLog();

// A task of the screen's group and class with no exit function; 0 (logged) when none could be made.
uint32_t ScreenKTaskCreate(uint32_t update, uint32_t priority, std::string_view name);

template <auto State>
void ScreenKSwitchTo(uint32_t task) {
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<State>();
}
// The main task's switch, logged by the state's name ("screen K: ScreenKMenuState")
// as the flow logs its states.
void ScreenKMainEnter(uint32_t task, uint32_t state);
template <auto State>
void ScreenKMainSwitchTo(uint32_t task) {
  ScreenKMainEnter(task, rex::GuestAddressOfFunction<State>());
}

inline ScreenKMainWork& ScreenKMainOf(uint32_t task) {
  return *rex::GuestPtr<ScreenKMainWork>(task + kSpriteTaskWorkOffset);
}
inline ScreenKItemWork& ScreenKItemOf(uint32_t task) {
  return *rex::GuestPtr<ScreenKItemWork>(task + kSpriteTaskWorkOffset);
}
inline SpriteAnimWork& ScreenKAnimOf(uint32_t task) {
  return *rex::GuestPtr<SpriteAnimWork>(task + kSpriteTaskWorkOffset);
}
inline SpriteElementWork& ScreenKElementOf(uint32_t task) {
  return *rex::GuestPtr<SpriteElementWork>(task + kSpriteTaskWorkOffset);
}

// The item count: six, plus the game state's extra-item word taken as 0 or 1.
int32_t ScreenKItemCount();
// Image `image` of set `set`; 0 when the set is not 0 or 1, its sheet was not
// relocated by this run or it holds no such image.
uint32_t ScreenKImageEntry(int32_t set, int32_t image);
// The same for a descriptor fill or a queued image: 0, logged under `what`, when there is no such image.
uint32_t ScreenKImageEntryFor(int32_t set, int32_t image, std::string_view what);

// One element: sprite `sprite` of set `set` whose draw task shows image
// `shown` of set 0 instead (-1: the sprite's own), with the animation task
// in `mode` and the queued image (queued_set, queued_image).
struct ScreenKElementPlan {
  int32_t set;
  int32_t sprite;
  int32_t shown;
  int32_t mode;
  int16_t queued_set;
  uint16_t queued_image;
  int32_t slot;    // of gScreenKTasks, where the animation task is kept
  uint32_t place;  // k: the tasks run at 0x8100 + k and 0x8200 + k
};
// Creates the element's two tasks, ending the element its slot held; the slot
// holds the animation task, or 0 (logged) when an image it names is missing
// or a task could not be made.
void ScreenKElementCreate(const ScreenKElementPlan& plan);
// Ends the element whose animation or item task the slot holds, and clears the slot.
void ScreenKElementKill(rex::be<uint32_t>& slot);
// Restarts the element of animation task `anim` on image `image` of set 0:
// the animation's defaults of that image in `mode` with the queued image, the
// draw task's descriptor filled from it. False (logged) when the image is
// missing; nothing changes then.
bool ScreenKElementRestart(uint32_t anim, int32_t image, int32_t mode, uint16_t queued_image);
// Makes the element's draw task show image `image` of set 0 (its entry and
// texture) over the tracks it plays; nothing when the image is missing.
void ScreenKElementShow(uint32_t element, int32_t image);
// The animation task's defaults of image entry `entry`: both lengths, clocks 0.0, steps 1.0.
void ScreenKAnimDefaults(uint32_t anim, uint32_t entry);
