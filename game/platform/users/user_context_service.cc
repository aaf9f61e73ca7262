/*
 * Queues contexts and properties for users, sends them at intervals, and runs at most one
 * background enumeration per user record. Start brings up the network and messaging and resets the
 * state that the other operations rely on. Update acts on the notification that the listener's
 * latest poll took: it follows sign-in changes into the records, sends the queues and closes
 * finished enumerations, while Refresh starts new ones. Stop ends what still runs and frees the
 * buffers, and Destroy frees the queues' storage.
 */
#include "game/platform/users/user_context_service.h"

#include "game/core/memory/alloc_hooks.h"
#include "game/platform/system/notify_listener.h"
#include "game/platform/system/object_tables.h"
#include "game/platform/system/system_object.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/enumerators.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/network.h"
#include "sdk/sys/notifications.h"
#include "sdk/sys/threads.h"
#include "sdk/sys/users.h"
#include "sdk/sys/xam.h"

namespace sys = sdk::sys;

namespace {

UserContextService* ContextServiceAt(uint32_t service) { return rex::GuestPtr<UserContextService>(service); }

// Only the end moves, so the storage stays for later entries.
void EmptyQueue(GuestVector& queue) { queue.end = queue.begin; }

// Appends an entry to a queue; a queue marked stale (already sent) is emptied first.
template <typename Entry>
void Enqueue(GuestVector& queue, uint8_t& stale, const Entry& entry) {
  if (stale == 1) {
    EmptyQueue(queue);
    stale = 0;
  }
  rex::GuestLocal<Entry> local;
  *local = entry;
  GuestVectorAppend(rex::GuestAddressOf(&queue), local.address(), sizeof(Entry));
}

// The system's notification listener (the system object's listener component).
uint32_t Listener() {
  const SystemObject& system = *gSystem;
  // Steps through the system object as an array of references: index 5 is 5 * 8 = +40, which is
  // components[2].
  return rex::GuestPtr<SharedRef>(rex::GuestAddressOf(&system))[kSystemListener].object;
}

// Ends a user's running enumeration: its event and its handle.
void CloseRequest(UserContextRecord& record) {
  sys::SysCloseHandle(record.request_block.event);
  sys::SysCloseHandle(record.request);
  // A request of 0 marks the record as idle for Refresh, Stop and RetireFinishedRequests.
  record.request = 0;
}

// Packs the signed-in users into the first records. With users 1 and 3 signed in, record 0 gets
// user 1, record 1 gets user 3 and the count is 2, so a record's place is not its user index.
void FollowSignIn(UserContextService* s) {
  uint32_t count = 0;
  for (uint32_t u = 0; u < kUserContextUsers; ++u) {
    if (sys::SysUserGetSigninState(u) != 0) {
      UserContextRecord& record = s->users[count];
      record.user_index = u;
      rex::GuestLocal<rex::be<uint64_t>> xuid;
      // A failed lookup stores 0, but the user still counts as signed in.
      record.xuid = sys::SysUserGetXUID(u, xuid.address()) == 0 ? uint64_t{*xuid} : 0;
      ++count;
    } else {
      // The count is never above u here, so this cannot wipe a record filled earlier in the same
      // pass.
      s->users[u].user_index = kUserContextNoUser;
    }
  }
  s->user_count = count;
}

// Each queued entry goes out once, properties first, while anyone is signed in.
void SendQueues(UserContextService* s) {
  if (s->user_count == 0) return;
  for (uint32_t at = s->properties.begin; at != s->properties.end; at += sizeof(UserPropertyEntry)) {
    const UserPropertyEntry* e = rex::GuestPtr<UserPropertyEntry>(at);
    // The entry holds a before b, but the request takes b first.
    sys::SysXamRequestC(static_cast<uint32_t>(int32_t{e->user}), e->id, e->b, e->a);
  }
  for (uint32_t at = s->contexts.begin; at != s->contexts.end; at += sizeof(UserContextEntry)) {
    const UserContextEntry* e = rex::GuestPtr<UserContextEntry>(at);
    sys::SysXamRequestB(static_cast<uint32_t>(int32_t{e->user}), e->id, e->value);
  }
}

void RetireFinishedRequests(UserContextService* s) {
  for (UserContextRecord& record : s->users) {
    if (record.request == 0) continue;
    // The status is looked at only when the countdown has run out. From 2, the first update leaves
    // 1 and skips the record, and the second reaches 0 and checks it; a request still pending then
    // gets a whole new countdown.
    if (record.countdown != 0) record.countdown = record.countdown - 1;
    if (record.countdown != 0) continue;
    if (record.request_block.status != sys::kErrorIoPending) CloseRequest(record);
    record.countdown = kUserContextRequestCountdown;
  }
}

}  // namespace

uint32_t UserContextServiceDelete(uint32_t service, uint32_t flags) {
  return DeletingDestructor(service, flags, UserContextServiceDestroy);
}
REX_FUNC(UserContextServiceDelete);
REX_FUNC(UserContextServiceStart);
REX_FUNC(UserContextServiceUpdate);
REX_FUNC(UserContextServiceRefresh);
REX_FUNC(UserContextServiceStop);
REX_FUNC(UserContextServiceQueueContext);
REX_FUNC(UserContextServiceQueueProperty);
REX_FUNC(UserContextServiceGetUserCount);
REX_FUNC(UserContextServiceGetUserIndex);

REX_GLOBAL(rex::OperationTable<9>, gUserContextServiceTable);

uint32_t UserContextServiceInit(uint32_t service) {
  UserContextService* s = ContextServiceAt(service);
  // The list order gives the slot numbers: UserContextServiceUpdate stands third and is slot 2.
  s->table =
      rex::FillOperationTable<&UserContextServiceDelete, &UserContextServiceStart, &UserContextServiceUpdate,
                              &UserContextServiceRefresh, &UserContextServiceStop, &UserContextServiceQueueContext,
                              &UserContextServiceQueueProperty, &UserContextServiceGetUserCount,
                              &UserContextServiceGetUserIndex>(gUserContextServiceTable);
  s->user_count = 0;
  s->last_flush = 0;
  s->buffer_attributes = 0;
  s->contexts_stale = 0;
  s->properties_stale = 0;
  for (UserContextRecord& record : s->users) {
    record = UserContextRecord{};
    record.user_index = kUserContextNoUser;
  }
  for (auto& buffer : s->buffers) buffer = 0;
  // Start and Stop only move each queue's end back to its beginning, so both vectors must be set
  // up here first.
  GuestVectorInit(rex::GuestAddressOf(&s->contexts));
  GuestVectorInit(rex::GuestAddressOf(&s->properties));
  return service;
}

uint32_t UserContextServiceStart(uint32_t service) {
  if (sys::SysNetStartup() < 0) return 0;
  if (sys::SysXamMessageCallB(sys::kXamMessageStart) != 0) return 0;
  // The state is touched only after both calls above succeed, so a failed start leaves it as it
  // was.
  UserContextService* s = ContextServiceAt(service);
  s->buffer_attributes = kUserContextBufferAttributes;
  s->user_count = 0;
  s->last_flush = sys::SysGetTickCount();
  s->contexts_stale = 0;
  s->properties_stale = 0;
  for (UserContextRecord& record : s->users) {
    // Each user's period begins now, so Refresh starts no enumeration until more than
    // kUserContextPeriodMs has passed.
    record.last_tick = sys::SysGetTickCount();
    record.request = 0;
  }
  // The buffer addresses are dropped here, not freed, so a running service has to go through Stop
  // before it is started again.
  for (auto& buffer : s->buffers) buffer = 0;
  EmptyQueue(s->properties);
  EmptyQueue(s->contexts);
  return 1;
}

uint32_t UserContextServiceStop(uint32_t service) {
  UserContextService* s = ContextServiceAt(service);
  EmptyQueue(s->properties);
  EmptyQueue(s->contexts);
  for (uint32_t k = 0; k < kUserContextUsers; ++k) {
    // A running enumeration writes into its buffer, so it ends before the buffer goes.
    if (s->users[k].request != 0) CloseRequest(s->users[k]);
    MemFreeHook(s->buffers[k], s->buffer_attributes);
    s->buffers[k] = 0;
  }
  // The answer reflects the network clean-up alone; the queues and buffers are gone either way.
  return sys::SysNetCleanup() >= 0 ? 1 : 0;
}

void UserContextServiceQueueContext(uint32_t service, int32_t user, uint32_t id, uint32_t value) {
  // A caller may pass on the -1 that means no user; the entry is then dropped.
  if (user < 0) return;
  UserContextService* s = ContextServiceAt(service);
  Enqueue(s->contexts, s->contexts_stale, UserContextEntry{.user = user, .id = id, .value = value});
}

void UserContextServiceQueueProperty(uint32_t service, int32_t user, uint32_t id, uint32_t a, uint32_t b) {
  if (user < 0) return;
  UserContextService* s = ContextServiceAt(service);
  Enqueue(s->properties, s->properties_stale, UserPropertyEntry{.user = user, .id = id, .a = a, .b = b});
}

uint32_t UserContextServiceGetUserCount(uint32_t service) { return ContextServiceAt(service)->user_count; }

// Takes a record's place, not a user index: with users 1 and 3 signed in, 1 gives 3.
int32_t UserContextServiceGetUserIndex(uint32_t service, uint32_t i) {
  if (i >= kUserContextUsers) return -1;  // past the records: no user
  return static_cast<int32_t>(uint32_t{ContextServiceAt(service)->users[i].user_index});
}

uint32_t UserContextServiceUpdate(uint32_t service) {
  UserContextService* s = ContextServiceAt(service);
  const uint32_t listener = Listener();
  const uint32_t id = rex::GuestVirtualCall<uint32_t>(listener, kNotifyListenerLastId);
  bool hold = false;
  if (id == sys::kNotifySystemUi) {
    hold = rex::GuestVirtualCall<uint32_t>(listener, kNotifyListenerLastParam) != 0;
  } else if (id == sys::kNotifySigninChanged) {
    // Runs before the queues are sent, so that SendQueues tests the new user count.
    FollowSignIn(s);
  }
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it is
  // 32 ms. A held update leaves last_flush alone, so the sending falls to a later one.
  if (!hold && sys::SysGetTickCount() - s->last_flush > kUserContextPeriodMs) {
    SendQueues(s);
    s->last_flush = sys::SysGetTickCount();
  }
  RetireFinishedRequests(s);
  s->contexts_stale = 1;
  s->properties_stale = 1;
  return 1;
}

uint32_t UserContextServiceRefresh(uint32_t service) {
  UserContextService* s = ContextServiceAt(service);
  // Only the records that FollowSignIn filled are visited.
  for (uint32_t i = 0; i < s->user_count; ++i) {
    UserContextRecord& record = s->users[i];
    if (sys::SysGetTickCount() - record.last_tick <= kUserContextPeriodMs) continue;
    // Stamped before the attempt, so a failed one also waits a full period before it is tried
    // again.
    record.last_tick = sys::SysGetTickCount();
    record.countdown = kUserContextRequestCountdown;
    // A new enumeration would free the buffer that the running one still writes into.
    if (record.request != 0) continue;
    rex::GuestLocal<rex::be<uint32_t>> size;
    rex::GuestLocal<rex::be<uint32_t>> handle;
    if (sys::SysXamMessageCallA(record.user_index, 0, kUserContextFriendEntries, size.address(), handle.address()) !=
        0) {
      // The record's request is still 0, so there is nothing to close; users after this one are
      // left for the next call.
      return 0;
    }
    MemFreeHook(s->buffers[i], s->buffer_attributes);
    s->buffers[i] = MemAllocHook(*size, s->buffer_attributes);
    if (s->buffers[i] == 0) {
      // The handle is not in the record yet, so CloseRequest could not reach it later.
      sys::SysCloseHandle(*handle);
      return 0;
    }
    // The block lives in the record because the enumeration goes on using it after this call; it
    // is cleared so that no old status or event is left.
    record.request_block = sdk::sys::XOverlapped{};
    record.request_block.event = sys::SysCreateEvent(0, 0, 0, 0);
    record.request = *handle;
    sys::SysEnumerate(record.request, s->buffers[i], *size, 0, rex::GuestAddressOf(&record.request_block));
    rex::GuestLocal<rex::be<uint32_t>> result;
    // The last argument 0 asks without waiting; RetireFinishedRequests reads the status from the
    // block later.
    sys::SysGetOverlappedResultXam(rex::GuestAddressOf(&record.request_block), result.address(), 0);
  }
  return 1;
}

void UserContextServiceDestroy(uint32_t service) {
  UserContextService* s = ContextServiceAt(service);
  // Enumerations and their buffers are not ended here, so UserContextServiceStop has to come
  // first.
  GuestVectorFree(rex::GuestAddressOf(&s->properties));
  GuestVectorFree(rex::GuestAddressOf(&s->contexts));
  s->table = PlatformObjectTable();
}
