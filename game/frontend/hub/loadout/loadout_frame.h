// Sub-screen B's frame: its load, start, release and reset as the hub and the
// scene dispatcher call them (declared with the other sub-screens' in
// game/frontend/hub_screens.h), the file and task helpers of B's states, the
// way back to the hub and the state that waits for the save dialog.
#pragma once

#include <cstdint>

#include "rex/cpu/guest_call.h"

// [ScreenBStateSaveResult] Waits for the save dialog: 1 commits the saved
// copy, 2 puts the loadouts back as they were when B opened, then both go
// back to the hub; 3 and -1 drop the copy and stay in B; any other outcome,
// and a copy that does not unseal, go back to the hub with the record as it is.
void ScreenBStateSaveResult(uint32_t task);
// Opens the save dialog on a copy of the selected record (B's descriptor,
// data blocks and message) and has the task wait in ScreenBStateSaveResult;
// false, the task unchanged, when the save could not be opened (logged).
bool ScreenBSaveOpen(uint32_t task);
// Hands the screen back to the hub on B's entry under the hub's cover; the task idles.
void ScreenBLeaveToHub(uint32_t task);

// Requests file `id` into `slot`; a refused request leaves the slot 0 (logged).
void ScreenBFileRequest(int32_t slot, int32_t id);
// Whether the slot's request is over: loaded, failed, or never made.
bool ScreenBFileOver(int32_t slot);
// Takes the slot's loaded file over into ScreenBData and closes the request;
// the file's data, or 0 for a slot without request or whose file failed (logged).
uint32_t ScreenBFileTake(int32_t slot);
// Closes the slot's request and releases its data, if any.
void ScreenBFileDrop(int32_t slot);

// A task of B (group 2, class 0x100000); 0 when none could be had (logged).
uint32_t ScreenBTaskCreate(uint32_t update, uint32_t priority, const char* name);
// Stores `state` as the task's update function; nothing for task 0.
void ScreenBTaskSwitch(uint32_t task, uint32_t state);
template <auto State>
void ScreenBTaskSwitchTo(uint32_t task) {
  ScreenBTaskSwitch(task, rex::GuestAddressOfFunction<State>());
}
