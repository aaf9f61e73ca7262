// The trail and mirror model views: each frame while its create function is a
// thread's post hook, the slot's posed instance is drawn like the instance
// view (attachments, lights, blend mode, draw data), without an event-scene
// view. The trail view then records where node 3 of the model is and draws a
// ribbon through the last 48 of those places; the mirror view draws the model
// a second time with the current matrix's row 1 scaled by the image's factor.
#pragma once

#include <cstdint>

// (work, thread): post hooks. Step the instance's pose blend and queue one
// draw object of the kind; 0, with nothing queued while the slot has no
// instance; on an empty model slot the context restarts at the recovery
// script (result 5, the screen covered).
uint32_t EventObjTrailViewCreate(uint32_t work, uint32_t thread);
uint32_t EventObjMirrorViewCreate(uint32_t work, uint32_t thread);

// (object): the run methods.
void EventObjTrailViewDraw(uint32_t object);
void EventObjMirrorViewDraw(uint32_t object);
