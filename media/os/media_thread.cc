/*
 * Runs one request at a time on a worker thread whose record lies in a caller's buffer. A request
 * is posted under the record's lock with busy set to 1, the event wakes the worker, and whichever
 * takes the lock first, the worker or a waiting caller, runs the function and clears busy. A
 * second lock, shared by all records, is held throughout the create, request, query, setting and
 * destroy calls, so MediaThreadSysInit must come before them. MediaFindTag stands apart and
 * searches data for a four-byte tag.
 */
#include "media/os/media_thread.h"

#include <cstring>

#include "media/base/guest_record.h"
#include "media/base/media_error.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(MediaThreadListState, gMediaThreadList);

namespace {

constexpr uint32_t kWorkerStackSize = 0x4000;
constexpr uint32_t kPollMilliseconds = 10;
constexpr uint32_t kStillActive = 259;
constexpr int32_t kLastRequestNumber = 0x7FFFFFFE;

MediaThread* Record(uint32_t thread) { return rex::GuestPtr<MediaThread>(thread); }

// Null and invalid records are reported; true when the record may be used.
bool CheckRecord(uint32_t thread, const char* operation) {
  if (thread == 0) {
    media::NotifyErrorf("media thread: {} with a null thread", operation);
    return false;
  }
  if (Record(thread)->valid == 0) {
    media::NotifyErrorf("media thread: {} on a record that is not valid", operation);
    return false;
  }
  return true;
}

// Runs the posted request on the calling thread unless the worker has taken it.
void CompleteRequest(MediaThread* record, int32_t number) {
  // For a number issued earlier, a mismatch means that a later request was accepted, which happens
  // only once the earlier one is finished.
  if (record->request_number != number || record->busy == 0) return;
  sdk::sys::SysSetEvent(record->wake_event);
  // This blocks while the worker runs the function, since the worker holds the lock for the call.
  // busy is tested again because the worker may have finished meanwhile; without the test the
  // request could run twice.
  media::ScopedMediaLock hold(record->lock);
  if (record->busy == 1) {
    if (const uint32_t function = record->request_function; function != 0) {
      rex::GuestCall(function, static_cast<uint32_t>(record->request_argument));
    }
    record->busy = 0;
  }
}

// Held for whole operations, MediaThreadWaitRequest included, so a wait on one record also holds
// up operations on the others.
class ThreadListLock : public media::ScopedMediaLock {
 public:
  ThreadListLock() : ScopedMediaLock(gMediaThreadList->slot.lock) {}
};

}  // namespace

void MediaThreadSysInit() {
  if (++gMediaThreadList->use_count != 1) return;
  gMediaThreadList->slot.lock = MediaLockCreate(media::LockStorage(gMediaThreadList->slot), kMediaLockBufferSize);
  if (gMediaThreadList->slot.lock == 0) media::NotifyError("media thread: thread-list lock creation failed");
}

void MediaThreadSysFinish() {
  // A finish without a matching init leaves the count as it is.
  if (gMediaThreadList->use_count <= 0 || --gMediaThreadList->use_count != 0) return;
  if (gMediaThreadList->slot.lock != 0) MediaLockDestroy(gMediaThreadList->slot.lock);
  gMediaThreadList->slot.lock = 0;
}

uint32_t MediaThreadWorkerMain(uint32_t thread) {
  MediaThread* record = Record(thread);
  record->started = 1;
  for (;;) {
    sdk::sys::SysWaitForSingleObject(record->wake_event, 0xFFFFFFFF);
    // The event is reset by hand, and before the state is read: a request posted after the reset
    // sets it again, so the next wait returns at once.
    sdk::sys::SysResetEvent(record->wake_event);
    if (record->stop_request != 0) return 0;
    if (record->processor != record->requested_processor) {
      // On failure the two processor fields stay different, so the next wake-up tries again.
      if (sdk::sys::SysSetThreadProcessor(record->thread, record->requested_processor) != -1) {
        record->processor = static_cast<int32_t>(record->requested_processor);
      }
    }
    media::ScopedMediaLock hold(record->lock);
    // A wake-up need not bring work: it may come from a processor change, or a waiting caller may
    // have run the request already. busy falls only after the function returns, so polling does
    // not report it done too early.
    if (record->busy == 1) {
      if (const uint32_t function = record->request_function; function != 0) {
        rex::GuestCall(function, static_cast<uint32_t>(record->request_argument));
      }
      record->busy = 0;
    }
  }
}

uint32_t MediaThreadCreate(uint32_t buffer, uint32_t size) {
  ThreadListLock list;
  if (buffer == 0) {
    media::NotifyError("media thread: create with a null buffer");
    return 0;
  }
  if (size < kMediaThreadBufferSize) {
    media::NotifyErrorf("media thread: buffer of {} bytes is below {}", size, kMediaThreadBufferSize);
    return 0;
  }
  const uint32_t thread = (buffer + 3) & ~3u;
  MediaThread* record = Record(thread);
  media::ClearRecord(*record);
  // Event and lock must exist before the thread, which uses both once it runs.
  record->wake_event = sdk::sys::SysCreateEvent(0, 1, 0, 0);
  if (record->wake_event == 0) {
    media::NotifyError("media thread: wake event creation failed");
    return 0;
  }
  record->lock = MediaLockCreate(rex::GuestAddressOf(record->lock_storage), kMediaLockBufferSize);
  if (record->lock == 0) {
    media::NotifyError("media thread: record lock creation failed");
    sdk::sys::SysCloseHandle(record->wake_event);
    record->wake_event = 0;
    return 0;
  }
  rex::GuestStackAllocation thread_id(4);
  record->thread = sdk::sys::SysCreateThread(0, kWorkerStackSize, rex::GuestAddressOfFunction<&MediaThreadWorkerMain>(),
                                             thread, 0, thread_id.address());
  if (record->thread == 0) {
    media::NotifyError("media thread: worker thread creation failed");
    sdk::sys::SysCloseHandle(record->wake_event);
    MediaLockDestroy(record->lock);
    media::ClearRecord(*record);
    return 0;
  }
  while (record->started == 0) sdk::sys::SysSleep(kPollMilliseconds);
  record->priority = sdk::sys::SysGetThreadPriority(record->thread);
  // Equal values keep the worker from moving until MediaThreadSetProcessor asks for it.
  record->processor = -1;
  record->requested_processor = -1;
  record->valid = 1;
  return thread;
}

int32_t MediaThreadRequest(uint32_t thread, uint32_t function, uint32_t argument) {
  ThreadListLock list;
  if (!CheckRecord(thread, "request")) return -1;
  MediaThread* record = Record(thread);
  if (record->busy != 0) return -1;
  int32_t number;
  {
    media::ScopedMediaLock hold(record->lock);
    record->request_function = function;
    record->request_argument = argument;
    record->busy = 1;
    // Numbers run from 1 to 0x7FFFFFFE and then start over at 1, so -1 stays free to mean refusal.
    number = record->request_number >= kLastRequestNumber ? 1 : record->request_number + 1;
    record->request_number = number;
  }
  sdk::sys::SysSetEvent(record->wake_event);
  return number;
}

int32_t MediaThreadIsBusy(uint32_t thread) {
  ThreadListLock list;
  if (!CheckRecord(thread, "busy query")) return -1;
  MediaThread* record = Record(thread);
  if (record->busy != 1) return 0;
  // A repeated wake-up does not repeat the request, as the worker tests busy under the lock.
  sdk::sys::SysSetEvent(record->wake_event);
  return 1;
}

int32_t MediaThreadIsDone(uint32_t thread, int32_t number) {
  ThreadListLock list;
  if (!CheckRecord(thread, "done query")) return 0;
  MediaThread* record = Record(thread);
  if (record->request_number != number || record->busy == 0) return 1;
  sdk::sys::SysSetEvent(record->wake_event);
  return 0;
}

void MediaThreadWaitRequest(uint32_t thread, int32_t number) {
  ThreadListLock list;
  if (!CheckRecord(thread, "wait")) return;
  CompleteRequest(Record(thread), number);
}

void MediaThreadSetPriority(uint32_t thread, int32_t priority) {
  ThreadListLock list;
  if (!CheckRecord(thread, "set priority")) return;
  MediaThread* record = Record(thread);
  if (record->priority == priority) return;
  sdk::sys::SysSetThreadPriority(record->thread, priority);
  // Read back, as the platform may settle on another value than the one asked for.
  record->priority = sdk::sys::SysGetThreadPriority(record->thread);
}

int32_t MediaThreadGetPriority(uint32_t thread) {
  ThreadListLock list;
  if (!CheckRecord(thread, "get priority")) return 0;
  return Record(thread)->priority;
}

void MediaThreadSetProcessor(uint32_t thread, int32_t processor) {
  ThreadListLock list;
  if (!CheckRecord(thread, "set processor")) return;
  MediaThread* record = Record(thread);
  if (record->processor == processor) return;
  record->requested_processor = processor;
  // An idle worker sleeps in its wait and needs the event to notice the change; one that is
  // running a request moves after it, perhaps later than this call returns.
  sdk::sys::SysSetEvent(record->wake_event);
  // The move happens on the worker itself, at its next wake-up.
  sdk::sys::SysSleep(kPollMilliseconds);
}

void MediaThreadDestroy(uint32_t thread) {
  ThreadListLock list;
  if (!CheckRecord(thread, "destroy")) return;
  MediaThread* record = Record(thread);
  if (record->busy != 0) CompleteRequest(record, record->request_number);
  rex::GuestStackAllocation exit_code(4);
  // The worker returns 0 on a stop, which differs from the still-active code and ends the loop.
  for (;;) {
    record->stop_request = 1;
    sdk::sys::SysSetEvent(record->wake_event);
    if (sdk::sys::SysGetExitCodeThread(record->thread, exit_code.address()) == 0) break;
    if (rex::Load<uint32_t>(exit_code.address()) != kStillActive) break;
    sdk::sys::SysSleep(kPollMilliseconds);
  }
  // The worker must be gone before the event and lock it uses are taken away.
  sdk::sys::SysWaitForSingleObject(record->thread, 0xFFFFFFFF);
  sdk::sys::SysResetEvent(record->wake_event);
  if (record->wake_event != 0) sdk::sys::SysCloseHandle(record->wake_event);
  if (record->lock != 0) MediaLockDestroy(record->lock);
  if (record->thread != 0) sdk::sys::SysCloseHandle(record->thread);
  media::ClearRecord(*record);
}

int32_t MediaFindTag(uint32_t data, int32_t length, uint32_t position_address) {
  static constexpr uint8_t kTag[4] = {'R', 'I', 'F', 'F'};
  // Stops where four bytes no longer fit: length 4 tries offset 0, length 3 tries nothing. A
  // failed search stores position 0 too, so the return value, not the position, tells whether the
  // tag was found.
  for (int32_t i = 0; i < length - 3; ++i) {
    if (std::memcmp(rex::GuestPtr(data + i), kTag, sizeof(kTag)) == 0) {
      rex::Store<uint32_t>(position_address, static_cast<uint32_t>(i));
      return 0;
    }
  }
  rex::Store<uint32_t>(position_address, 0);
  return -1;
}

REX_FUNC(MediaThreadSysInit);
REX_FUNC(MediaThreadSysFinish);
REX_FUNC(MediaThreadCreate);
REX_FUNC(MediaThreadRequest);
REX_FUNC(MediaThreadIsBusy);
REX_FUNC(MediaThreadIsDone);
REX_FUNC(MediaThreadWaitRequest);
REX_FUNC(MediaThreadSetPriority);
REX_FUNC(MediaThreadGetPriority);
REX_FUNC(MediaThreadSetProcessor);
REX_FUNC(MediaThreadDestroy);
REX_FUNC(MediaThreadWorkerMain);
REX_FUNC(MediaFindTag);
