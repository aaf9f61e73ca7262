/*
 * Holds script commands back as objects until the list's task runs. EventObjectCreate snapshots
 * the calling thread and queues the object through EventObjectListAdd, which creates the task when
 * there is none; the task then draws, runs the queue and resets the list. Running and deleting go
 * through the object's method table, so the list needs no knowledge of the kinds.
 */
#include "game/script/event_objects/event_objects.h"

#include <cstring>

#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/script/model_views/model_views.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(EventObjectList, gEventObjectList, 0x82497BD0);

namespace {

constexpr uint32_t kEventObjectTaskNameAddress = 0x82024E84;

EventObjectList& ListAt(uint32_t list) { return *rex::GuestPtr<EventObjectList>(list); }

void Delete(uint32_t object) { rex::GuestVirtualCall(object, kEventObjectDelete, object, 1u); }

}  // namespace

uint32_t EventObjectArgument(uint32_t object, uint32_t k) {
  if (k >= kScriptStackBytes / 4) {
    rex::log::Get("script").error("an event object's argument word {} lies past its stack copy; 0 is used", k);
    return 0;
  }
  return rex::Load<uint32_t>(rex::GuestAddressOf(rex::GuestPtr<EventObject>(object)->stack) + 4 * k);
}

uint32_t EventObjectCreate(uint32_t work, uint32_t thread_address, uint32_t methods) {
  const uint32_t address = MemAlloc(sizeof(EventObject));
  if (address != 0) {
    EventObject& object = *rex::GuestPtr<EventObject>(address);
    const ScriptThread& thread = ScriptThreadAt(thread_address);
    object.work = work;
    object.thread = thread;
    // The copy starts at the creator's v11, so the command's argument word 0 is the first word of
    // `stack` however deep the creator's stack is.
    std::memcpy(object.stack, rex::GuestPtr(thread.v[kRegStack]), sizeof(object.stack));
    // Only v11 is redirected. v15 in the copy still holds the creator's stack base, so a bounds
    // check against v15 does not fit the copy; EventObjectArgument limits k to its 64 words
    // instead.
    object.thread.v[kRegStack] = rex::GuestAddressOf(object.stack);
    object.snapshot = rex::GuestAddressOf(&object.thread);
    object.methods = methods;
  } else {
    rex::log::Get("script").error("no memory for an event object of method table 0x{:08X}; it is left out", methods);
  }
  // A null object is queued too, so the list task exists and the model views are drawn even when
  // the allocation failed.
  EventObjectListAdd(gEventObjectList.address(), address);
  return address;
}

void EventObjectListAdd(uint32_t list_address, uint32_t object) {
  EventObjectList& list = ListAt(list_address);
  if (list.task == 0) {
    list.task = TaskCreate(rex::GuestAddressOfFunction<&EventObjectListTask>(), 0, kEventObjectTaskPriority, 0, 0,
                           kEventObjectTaskNameAddress);
  }
  // entries[4096] would lie at 4 + 4 * 4096 = +16388, which is the task field, so a full list has
  // to refuse.
  if (list.count >= kEventObjectCapacity) {
    rex::log::Get("script").error("the event object list already holds {} objects; one more is deleted unrun",
                                  kEventObjectCapacity);
    if (object != 0) Delete(object);
    return;
  }
  list.entries[list.count] = object;
  list.count = list.count + 1;
}
REX_FUNC_AT(EventObjectListAdd, 0x821519F8);

void EventObjectListTask(uint32_t /*task*/) {
  EventModelViewsDraw(gEventModelViews.address());
  EventObjectListRun(gEventObjectList.address());
  // Comes last: the reset kills this very task and zeroes its handle, so the next add creates a
  // fresh one.
  EventObjectListReset(gEventObjectList.address());
}
REX_FUNC_AT(EventObjectListTask, 0x8214D360);

void EventObjectListRun(uint32_t list_address) {
  EventObjectList& list = ListAt(list_address);
  // count is read again on each pass, which lets objects appended by a running object run in the
  // same loop.
  for (int32_t i = 0; i < list.count; ++i) {
    const uint32_t object = list.entries[i];
    if (object == 0) continue;
    rex::GuestVirtualCall(object, kEventObjectRun, object);
    // The entry is read again because the run may have emptied it, for example through
    // EventObjectListDestroyAll; deleting the saved `object` would then delete it twice.
    if (list.entries[i] != 0) Delete(list.entries[i]);
    list.entries[i] = 0;
  }
}
REX_FUNC_AT(EventObjectListRun, 0x8214D2D8);

void EventObjectListReset(uint32_t list_address) {
  EventObjectList& list = ListAt(list_address);
  if (list.task != 0) {
    TaskKill(list.task);
    list.task = 0;
  }
  // The entries are neither deleted nor zeroed here, so their objects must be dealt with before
  // the call.
  list.count = 0;
}
REX_FUNC_AT(EventObjectListReset, 0x8214D218);

void EventObjectListDestroyAll(uint32_t list_address) {
  EventObjectList& list = ListAt(list_address);
  for (int32_t i = 0; i < list.count; ++i) {
    if (list.entries[i] == 0) continue;
    Delete(list.entries[i]);
    list.entries[i] = 0;
  }
  EventObjectListReset(list_address);
}
REX_FUNC_AT(EventObjectListDestroyAll, 0x8214D268);
