/*
 * Receives system notifications and keeps the latest one for others to read. NotifyListenerInit
 * sets the object up without a handle, NotifyListenerCreate opens it, and each NotifyListenerPoll
 * replaces the stored id and parameter, which the two getters return until the next poll.
 */
#include "game/platform/system/notify_listener.h"

#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/notifications.h"
#include "sdk/sys/threads.h"

namespace {
NotifyListener* Listener(uint32_t listener) { return rex::GuestPtr<NotifyListener>(listener); }
}  // namespace

uint32_t NotifyListenerDelete(uint32_t listener, uint32_t flags) {
  return DeletingDestructor(listener, flags, NotifyListenerDestroy);
}
REX_FUNC(NotifyListenerDelete);
REX_FUNC(NotifyListenerPoll);
REX_FUNC(NotifyListenerLastId);
REX_FUNC(NotifyListenerLastParam);

REX_GLOBAL(rex::OperationTable<4>, gNotifyListenerTable);

uint32_t NotifyListenerInit(uint32_t listener) {
  NotifyListener* l = Listener(listener);
  l->table = rex::FillOperationTable<&NotifyListenerDelete, &NotifyListenerPoll, &NotifyListenerLastId,
                                     &NotifyListenerLastParam>(gNotifyListenerTable);
  // Marks the handle as not open, so a listener destroyed before NotifyListenerCreate closes
  // nothing.
  l->handle = kNoListener;
  l->last_id = 0;
  l->last_parameter = 0;
  return listener;
}

void NotifyListenerCreate(uint32_t listener) {
  Listener(listener)->handle = sdk::sys::SysNotifyCreateListener(kNotifyListenerAreas);
}

void NotifyListenerPoll(uint32_t listener) {
  NotifyListener* l = Listener(listener);
  // Clearing first makes a notification visible for one poll only; an id of 0 means that the last
  // poll found none.
  l->last_id = 0;
  l->last_parameter = 0;
  rex::GuestLocal<rex::be<uint32_t>> id;
  rex::GuestLocal<rex::be<uint32_t>> parameter;
  // Takes at most one notification per call, so several waiting ones are seen over as many polls.
  if (sdk::sys::XNotifyGetNext(l->handle, 0, id.address(), parameter.address()) != 0) {
    l->last_id = *id;
    l->last_parameter = *parameter;
  }
}

uint32_t NotifyListenerLastId(uint32_t listener) { return Listener(listener)->last_id; }
uint32_t NotifyListenerLastParam(uint32_t listener) { return Listener(listener)->last_parameter; }

void NotifyListenerDestroy(uint32_t listener) {
  NotifyListener* l = Listener(listener);
  if (l->handle != kNoListener) {
    sdk::sys::SysCloseHandleAlias(l->handle);
    // Resetting the handle keeps a second destroy from closing it again.
    l->handle = kNoListener;
  }
  // The listener's own operations can no longer be reached through the object's table after this.
  l->table = PlatformObjectTable();
}
