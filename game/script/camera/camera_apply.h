// The run method of the camera-track event object, which a playing camera
// track queues once a frame: it evaluates the camera's track at its current
// time and makes the camera the view of the event scene's next 3D pass (its
// view description, with the projection scale of the camera's view angle,
// and its view matrix). The current matrix is left as it was, the view matrix
// identity.
#pragma once

#include <cstdint>

// (object): the camera number is argument word 2 of the object's stack copy;
// a camera outside 0..3 or one whose track cannot be played is refused (logged).
void EventObjCameraApply(uint32_t object);
