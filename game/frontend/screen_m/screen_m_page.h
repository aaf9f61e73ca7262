// What the pages of screen file M share: their task words, the pad of the
// player the flow names, streams and silence, the taking over of a block's
// files, the element group with its draw-list task, and the full-screen quad.
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_m/screen_m_files.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"

// Work word `index` (+48 + 4 x index) of a page task.
inline rex::be<int32_t>& ScreenMWord(uint32_t task, int32_t index) {
  return *rex::GuestPtr<rex::be<int32_t>>(task + 48 + 4 * static_cast<uint32_t>(index));
}
inline rex::be<int32_t>& ScreenMCounter(uint32_t task) { return ScreenMWord(task, 0); }

// Moves a page task to the state `update` (kTaskIdle parks it); the log names the state.
void ScreenMSwitch(uint32_t task, uint32_t update);
template <auto State>
void ScreenMSwitchTo(uint32_t task) {
  ScreenMSwitch(task, rex::GuestAddressOfFunction<State>());
}

// Creates a page task (group 8, class 8); 0 when none could be made.
uint32_t ScreenMTaskCreate(uint32_t update, uint32_t priority, const char* name);

// The buttons newly pressed this frame on the pad of the player gFlowScreenParam names.
uint16_t ScreenMFlowPressed();
// The same for player 0.
uint16_t ScreenMPlayer0Pressed();

// Sets the channel's volume to the settings' volume `volume_setting` (the
// music's or the streams'), plays `stream` on it and lets it run.
void ScreenMStreamStart(int32_t channel, uint32_t stream, uint32_t volume_setting);
// Stops every stream and the sounds of the banks.
void ScreenMSilence();

// Whether every request of `head` that is `count` first words long is over.
bool ScreenMFilesOver(const ScreenMResHead& head, int32_t count);
// Takes the data of the finished request in `request` over and prepares it
// (RunOnce); 0 for no file.
uint32_t ScreenMTakeData(rex::be<uint32_t>& request);
// Takes the sprite sheet of the finished request in `request` over and
// relocates it; a sheet the relocation refuses is freed and gives 0 (logged).
uint32_t ScreenMTakeSheet(rex::be<uint32_t>& request);
// Takes request A into data A, request B (the sprite sheet) into data B and,
// when `with_c`, request C into data C.
void ScreenMTakeHead(ScreenMResHead& head, bool with_c);

// Builds a page's element group over `data` and `sheet`, makes it current and
// creates its draw-list task into `group` and `draw_task`. Without a sheet no
// group is made (logged): the page's element calls then find no group.
void ScreenMGroupBuild(uint32_t data, uint32_t sheet, uint32_t param, uint32_t slots, uint32_t priority,
                       rex::be<uint32_t>& group, rex::be<uint32_t>& draw_task);
inline void ScreenMGroupBuild(ScreenMResHead& head, uint32_t param, uint32_t slots, uint32_t priority) {
  ScreenMGroupBuild(head.data[0], head.data[1], param, slots, priority, head.group, head.draw_task);
}
// Replaces element 0 by a quad over the whole screen at `depth` in a grey or
// black `level` with `alpha`.
void ScreenMFullQuad(float depth, float level, float alpha);
