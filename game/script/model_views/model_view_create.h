// The create functions of the three model views, installed as a thread's post
// hook by their commands: once a frame each turns the model view towards the
// lights, steps the instance view's pose blend and queues the kind's draw
// object. Reached as a script command they act the same and their result is
// obeyed.
#pragma once

#include <cstdint>

// (work, thread). 0; 0 with nothing queued while the kind's model is not
// there; on an empty model slot the context restarts at the recovery script
// (result 5, the screen covered).
uint32_t EventObjInstanceViewCreate(uint32_t work, uint32_t thread);
uint32_t EventObjTrackedViewCreate(uint32_t work, uint32_t thread);
uint32_t EventObjPlainViewCreate(uint32_t work, uint32_t thread);
