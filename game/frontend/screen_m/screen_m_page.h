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

inline void ScreenMSwitch(uint32_t task, uint32_t update) { rex::GuestPtr<TaskRecord>(task)->update = update; }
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
// Takes request A (run once) into data A, request B (the sprite sheet,
// relocated) into data B and, when `with_c`, request C (run once) into data C.
void ScreenMTakeHead(ScreenMResHead& head, bool with_c);

// Builds the page's element group from data A and the sheet in data B, makes it
// current and creates its draw-list task; both go into the head.
void ScreenMGroupBuild(ScreenMResHead& head, uint32_t param, uint32_t slots, uint32_t priority);
// Replaces element 0 by a quad over the whole screen at `depth` in a grey or
// black `level` with `alpha`.
void ScreenMFullQuad(float depth, float level, float alpha);
