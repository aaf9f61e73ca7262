// The file, task, sprite and script helpers every state of sub-screen D uses
// (its frame, catalogue_frame.cc, loads, starts, releases and resets it).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/cpu/guest_call.h"

// Requests file `id` into request slot `slot`; a refused request leaves the slot 0 (logged).
void ScreenDFileRequest(int32_t slot, int32_t id);
// Whether the slot's request is over: loaded, failed, or never made.
bool ScreenDFileOver(int32_t slot);
// Takes the slot's loaded file over into ScreenDData and closes the request;
// the file's data, or 0 for a slot without request or whose file failed (logged).
uint32_t ScreenDFileTake(int32_t slot);
// Closes the slot's request and releases its data, if any.
void ScreenDFileDrop(int32_t slot);
// Releases the slot's data, if any.
void ScreenDDataDrop(int32_t slot);
// Releases the data of the draw's slots 9 to 19.
void ScreenDDrawFilesDrop();

// A task of D (group 2, class 0x100000); 0 when none could be had (logged).
uint32_t ScreenDTaskCreate(uint32_t update, uint32_t priority, const char* name);
template <auto State>
uint32_t ScreenDTaskCreateIn(uint32_t priority, const char* name) {
  return ScreenDTaskCreate(rex::GuestAddressOfFunction<State>(), priority, name);
}
// Stores `state` as the task's update function; nothing for task 0.
void ScreenDTaskSwitch(uint32_t task, uint32_t state);
template <auto State>
void ScreenDTaskSwitchTo(uint32_t task) {
  ScreenDTaskSwitch(task, rex::GuestAddressOfFunction<State>());
}
// Counts the screen task's frames down; true on the frame they reach 0.
bool ScreenDFramesOver(uint32_t task);
// The same, but frames already at 0 are over at once.
bool ScreenDFramesDone(uint32_t task);
// Ends every task of D (group 2, class 0x100000), the running one included, and forgets them.
void ScreenDTasksEnd();
// Forgets D's tasks without ending them.
void ScreenDTasksForget();
// ScreenDTasksEnd, then a new screen task in `state`; the new task, 0 when none could be had.
uint32_t ScreenDTasksReplace(uint32_t state);

// D's SpriteDescInit and SpriteAnimTask over the sprite sheets of ScreenDContent.
void ScreenDSpriteDescInit(uint32_t desc, int32_t set, int32_t image);
void ScreenDSpriteAnimTask(uint32_t task);
// Image `image` of D's sprite set `set`; 0 (logged) when the set's sheet lacks it.
uint32_t ScreenDSpriteEntry(int32_t set, int32_t image);
// The position of frame record `frame` of the first track of the image; (0, 0, 0, 1) when there is none
// (a layout place read every frame, so a missing one is not logged).
Vec4 ScreenDFramePosition(int32_t set, int32_t image, int32_t frame);
// A sprite pair of image `image` of set `set`: the draw task at `draw_priority`
// and its animator at `anim_priority` in `mode`, switching to `queued_image`
// of the same set when the mode is negative. Returns the animator; 0 and
// nothing built when the image is not in its sheet or no task could be had.
uint32_t ScreenDSpritePair(int32_t set, int32_t image, uint32_t draw_priority, uint32_t anim_priority, int32_t mode,
                           uint16_t queued_image);
// Restarts the animator's pair on image `image` of set 0 in `mode`.
void ScreenDSpritePairSet(uint32_t anim, int32_t image, int32_t mode);
// Ends the animator's draw task, then the animator.
void ScreenDSpritePairEnd(uint32_t anim);
// The longer of the animator's two track lengths, truncated; 0 without an animator.
int32_t ScreenDAnimFrames(uint32_t anim);

// Starts entry 0 of the script bank held in data slot `slot` in a new context
// (base priority 0xA180) with the event-scene hooks and keeps the context in
// ScreenDScriptSlot; false (logged) when no context is free or the slot holds no
// bank, or one shorter than a bank's header.
bool ScreenDScriptRun(int32_t slot);
// Whether the context in ScreenDScriptSlot still runs (its state word is not 0).
bool ScreenDScriptRunning();
// Stops the threads of the context in ScreenDScriptSlot.
void ScreenDScriptStop();
