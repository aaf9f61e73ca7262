// The two draw objects without a model view: the snapshot object, which a
// thread queues every frame so that the event object list (and with it the
// event scene's 3D pass) runs in that frame, and the picture object, which
// draws one of the context's pictures at the list's time.
#pragma once

#include <cstdint>

// (work, thread): queue a snapshot object; 0.
uint32_t EventObjSnapshotCreate(uint32_t work, uint32_t thread);
// (object): the snapshot object draws nothing.
void EventObjSnapshotRun(uint32_t object);
// (work, thread): queue a picture object of picture byte work +40; 1.
uint32_t EventObjSlotCreate(uint32_t work, uint32_t thread);
