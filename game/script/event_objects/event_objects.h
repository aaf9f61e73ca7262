// The event object list: script commands whose visible work belongs later in
// the frame queue an EventObject, a deferred command holding a copy of the
// calling thread and of its argument stack. The list's task (priority 0x8200)
// exists only in frames in which an object was queued; it draws the event
// scene's model views in one 3D pass, then runs every queued object once and
// deletes it.
#pragma once

#include <cstdint>

#include "game/script/engine/script_records.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kEventObjectCapacity = 4096;
inline constexpr uint32_t kEventObjectTaskPriority = 0x8200;
// Operations of an object's method table.
inline constexpr uint32_t kEventObjectDelete = 0;  // (object, 1)
inline constexpr uint32_t kEventObjectRun = 1;     // (object)

struct EventObject {
  rex::be<uint32_t> methods;         // +0 method table of the kind
  rex::be<uint32_t> work;            // +4 ScriptTaskWork of the creating interpreter task
  rex::be<uint32_t> snapshot;        // +8 = object + 12
  ScriptThread thread;               // +12 the creating thread; its v11 addresses `stack`
  uint8_t stack[kScriptStackBytes];  // +144 the 256 bytes from the creating thread's v11
};
REX_CHECK_OFFSET(EventObject, thread, 12);
REX_CHECK_OFFSET(EventObject, thread.v[kRegStack], 56);
REX_CHECK_OFFSET(EventObject, stack, 144);
REX_CHECK_SIZE(EventObject, 400);

struct EventObjectList {
  rex::be<int32_t> count;                           // +0
  rex::be<uint32_t> entries[kEventObjectCapacity];  // +4 0 = empty
  rex::be<uint32_t> task;                           // +16388 0 = none
};
REX_CHECK_OFFSET(EventObjectList, task, 16388);
REX_CHECK_SIZE(EventObjectList, 16392);

REX_DECLARE_GLOBAL(EventObjectList, gEventObjectList);

// Word k of the object's stack copy (the command's argument word k); 0 (logged)
// past the 64 words of the copy.
uint32_t EventObjectArgument(uint32_t object, uint32_t k);
// The creation pattern of every object kind: allocates the object, copies the
// thread and its stack, sets the kind's method table and queues it. A failed
// allocation queues a null entry. Returns the object (0 when not allocated).
uint32_t EventObjectCreate(uint32_t work, uint32_t thread, uint32_t methods);
// Queues the object (also a null one), creating the list task when there is
// none. A full list refuses the object (logged) and deletes it.
void EventObjectListAdd(uint32_t list, uint32_t object);
void EventObjectListTask(uint32_t task);
// Runs and deletes every queued object, also those queued during the run; an
// entry emptied during its object's run is not deleted again.
void EventObjectListRun(uint32_t list);
// Kills the list task, if any, and empties the list.
void EventObjectListReset(uint32_t list);
// Deletes every queued object without running it, then resets the list.
void EventObjectListDestroyAll(uint32_t list);
