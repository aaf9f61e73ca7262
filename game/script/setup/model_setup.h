// Model resource set-up: a loaded model file, extra data file or motion file
// becomes the contents of an event model slot. c is the context's slot (0 or
// 1), s the model slot, handle the loaded-data handle (whose one reference the
// slot takes over) and data its buffer. Each call first drops what the slot
// held in the same place.
#pragma once

#include <cstdint>

// A plain model (kind 0).
void EventModelSetup(int32_t c, int32_t s, uint32_t handle, uint32_t data);
// A tracked model (kind 1); `work` is the loading interpreter task's work area.
void EventModelSetupTracked(int32_t c, int32_t s, uint32_t handle, uint32_t data, uint32_t work);
// The model's extra data file (kind 2 with package flag 0).
void EventModelSetupExtra(int32_t c, int32_t s, uint32_t handle, uint32_t data);
// Model motion entry n (kind 3).
void EventModelMotionSetup(int32_t c, int32_t s, int32_t n, uint32_t handle, uint32_t data);
// Binding motion n of the slot's motion binding (kind 4).
void EventModelBindingMotionSetup(int32_t c, int32_t s, int32_t n, uint32_t handle, uint32_t data);
