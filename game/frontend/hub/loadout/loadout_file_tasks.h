// Sub-screen B's file slots and tasks, which all its states use: a request
// into a slot of ScreenBFiles, the taking over of its loaded data into
// ScreenBData, and B's tasks with the switch of their state.
#pragma once

#include <cstdint>

#include "rex/cpu/guest_call.h"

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
