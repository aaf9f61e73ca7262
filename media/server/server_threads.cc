// The three server threads: their start with priorities and hardware threads,
// their loops, and their stop.
#include "media/base/media_error.h"
#include "media/os/server_registry.h"
#include "media/platform_fs/platform_device.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_atomic.h"
#include "sdk/sys/threads.h"

namespace {

// These indexes order the priorities, hardware threads, stack sizes, names and thread states
// alike, so a new order has to be made in all of them together.
constexpr int32_t kLevel2 = 0;
constexpr int32_t kLevel4 = 1;
constexpr int32_t kLevel6 = 2;
constexpr uint32_t kStackSizes[kMediaServerThreadCount] = {0x3000, 0x3000, 0x10000};
constexpr const char* kThreadNames[kMediaServerThreadCount] = {"level-2", "level-4", "level-6"};
constexpr int32_t kStopPriority = 2;
// The report in StopThread prints this count as seconds, which is right only while one wait lasts
// 1000 ms.
constexpr int32_t kStopWaits = 30;
constexpr uint32_t kStopWaitMilliseconds = 1000;
constexpr uint32_t kWaitTimeout = 258;

// Levels 2 and 4 share hardware thread 5, level 2 with the higher priority; level 6 runs at -15 on
// hardware thread 3.
constexpr MediaServerParams kDefaultParams{{2, 1, -15}, {5, 5, 3}};

uint32_t ThreadUseCountAddress() { return gMediaServer.address() + offsetof(MediaServerState, thread_use_count); }

MediaServerThreadState& Thread(int32_t index) { return gMediaServer->threads[index]; }

bool StopRequested(int32_t index) { return Thread(index).stop_request != 0; }

uint32_t EntryOf(int32_t index) {
  switch (index) {
    case kLevel2:
      return rex::GuestAddressOfFunction<&MediaServerLevel2Thread>();
    case kLevel4:
      return rex::GuestAddressOfFunction<&MediaServerLevel4Thread>();
    default:
      return rex::GuestAddressOfFunction<&MediaServerLevel6Thread>();
  }
}

// Creates the threads suspended, so that no loop runs before priorities and hardware threads are
// set and all three handles are stored; the level-2 loop uses the level-6 handle. On a failure the
// threads already made stay suspended, and the caller ends them through MediaServerThreadsStop.
bool CreateThreads() {
  for (int32_t index = 0; index < kMediaServerThreadCount; ++index) {
    // A request left set by an earlier stop would make the new thread leave its loop at the first
    // test.
    Thread(index).stop_request = 0;
    Thread(index).handle =
        sdk::sys::SysCreateThread(0, kStackSizes[index], EntryOf(index), 0, sdk::sys::kCreateSuspended, 0);
    if (Thread(index).handle == 0) {
      media::NotifyErrorf("media server: the {} thread cannot be created", kThreadNames[index]);
      return false;
    }
  }
  return true;
}

// Goes on after a failure so that each thread's failure is reported, but a single one makes the
// whole start fail.
bool SetPriorities() {
  bool all_set = true;
  for (int32_t index = 0; index < kMediaServerThreadCount; ++index) {
    const int32_t priority = gMediaServer->parameters.priority[index];
    if (sdk::sys::SysSetThreadPriority(Thread(index).handle, priority) == 0) {
      media::NotifyErrorf("media server: priority {} of the {} thread cannot be set", priority, kThreadNames[index]);
      all_set = false;
    }
  }
  return all_set;
}

// Unlike a priority, a hardware thread that cannot be set is only reported and the start goes on.
// The platform device is given the level-4 thread's priority and hardware thread as well.
void SetProcessors() {
  MediaPlatformDevSetPriority(gMediaServer->parameters.priority[kLevel4]);
  for (int32_t index = 0; index < kMediaServerThreadCount; ++index) {
    const int32_t processor = gMediaServer->parameters.processor[index];
    if (sdk::sys::SysSetThreadProcessor(Thread(index).handle, static_cast<uint32_t>(processor)) == -1) {
      media::NotifyErrorf("media server: hardware thread {} of the {} thread cannot be set", processor,
                          kThreadNames[index]);
    }
  }
  MediaPlatformDevSetProcessor(gMediaServer->parameters.processor[kLevel4]);
}

// Stops one thread; false when it did not end within the 30 waits. Such a
// thread keeps its stop request, so that it ends if it ever runs again.
bool StopThread(int32_t index) {
  MediaServerThreadState& thread = Thread(index);
  const uint32_t handle = thread.handle;
  thread.stop_request = 1;
  bool ended = false;
  for (int32_t attempt = 0; attempt < kStopWaits && !ended; ++attempt) {
    // The thread may be suspended, either by itself (level 6 without work) or because a failed
    // start never resumed it, and could not see the request then. The request is therefore set
    // first and the thread resumed before each wait, at a priority that lets even level 6 get its
    // turn.
    sdk::sys::SysSetThreadPriority(handle, kStopPriority);
    sdk::sys::SysResumeThread(handle);
    ended = sdk::sys::SysWaitForSingleObject(handle, kStopWaitMilliseconds) != kWaitTimeout;
  }
  if (ended) {
    thread.stop_request = 0;
  } else {
    media::NotifyErrorf("media server: the {} thread did not end in {} s", kThreadNames[index], kStopWaits);
  }
  sdk::sys::SysCloseHandle(handle);
  // A zero handle marks the slot as stopped, so a second MediaServerThreadsStop skips it.
  thread.handle = 0;
  return ended;
}

}  // namespace

// The atomic add gives the new count, so only the call that takes it from 0 to 1 starts threads. A
// second start takes it to 2 and returns, its parameters ignored.
void MediaServerThreadsStart(uint32_t parameters) {
  if (rex::GuestAtomicAdd(ThreadUseCountAddress(), 1) != 1) return;
  MediaRegistryInit();
  MediaSetEnterHook(0, 0);
  MediaSetLeaveHook(0, 0);
  MediaSetTestAndSet(rex::GuestAddressOfFunction<&MediaAtomicTestAndSet>());
  // The values are copied into the server state, so the caller's record may be a stack local, as
  // in MediaServerSetParams.
  gMediaServer->parameters = parameters == 0 ? kDefaultParams : *rex::GuestPtr<MediaServerParams>(parameters);
  if (CreateThreads() && SetPriorities()) {
    SetProcessors();
    for (int32_t index = 0; index < kMediaServerThreadCount; ++index) sdk::sys::SysResumeThread(Thread(index).handle);
    return;
  }
  // The use stays taken: the threads start again only after the last use is dropped.
  MediaServerThreadsStop();
  MediaRegistryFinish();
}

// Only the release that brings the count to 0 stops the threads; the registry is finished after
// they have been stopped.
void MediaServerThreadsRelease() {
  if (rex::GuestAtomicAdd(ThreadUseCountAddress(), -1) != 0) return;
  MediaServerThreadsStop();
  MediaRegistryFinish();
}

// The exchange gives the old count: at 3 uses the threads are stopped once and the count is 0, at
// 0 or below nothing is done.
void MediaServerThreadsReleaseAll() {
  if (static_cast<int32_t>(rex::GuestAtomicExchange(ThreadUseCountAddress(), 0)) <= 0) return;
  MediaServerThreadsStop();
  MediaRegistryFinish();
}

// Tells whether a use is held, not whether threads run: after a failed start it still gives 1.
int32_t MediaServerThreadsActive() { return gMediaServer->thread_use_count != 0 ? 1 : 0; }

// Gives 0, or minus the number of threads that did not end in time, for example -2. The use count
// is left alone, and slots without a handle are skipped, so it also works after a partial
// creation.
int32_t MediaServerThreadsStop() {
  int32_t failures = 0;
  for (int32_t index = 0; index < kMediaServerThreadCount; ++index) {
    if (Thread(index).handle != 0 && !StopThread(index)) ++failures;
  }
  return -failures;
}

void MediaServerSetParams(uint32_t configuration) {
  if (configuration == 0) return MediaServerThreadsStart(0);
  const auto* words = rex::GuestPtr<rex::be<int32_t>>(configuration);
  // Priorities come from words 2, 3 and 5 of the configuration; word 4 is passed over and the
  // hardware threads are fixed at the defaults.
  MediaServerParams params{{words[2], words[3], words[5]}, {5, 5, 3}};
  rex::GuestLocal<MediaServerParams> local;
  *local = params;
  MediaServerThreadsStart(local.address());
}

uint32_t MediaServerLevel2Thread(uint32_t /*unused*/) {
  while (!StopRequested(kLevel2)) {
    MediaServerWaitTick();
    MediaServerLevel2();
    // The level-6 thread suspends itself when it has no work, so each tick wakes it to look again.
    sdk::sys::SysResumeThread(Thread(kLevel6).handle);
  }
  return 0;
}

uint32_t MediaServerLevel4Thread(uint32_t /*unused*/) {
  while (!StopRequested(kLevel4)) {
    MediaServerWaitTick();
    MediaServerLevel4();
  }
  return 0;
}

// Repeats without a tick while MediaServerLevel6 gives non-zero, and suspends itself on 0. It
// continues after the suspend call when level 2 or StopThread resumes it, and tests the stop
// request before the next pass.
uint32_t MediaServerLevel6Thread(uint32_t /*unused*/) {
  while (!StopRequested(kLevel6)) {
    if (MediaServerLevel6() == 0) sdk::sys::SysSuspendThread(Thread(kLevel6).handle);
  }
  return 0;
}

REX_FUNC(MediaServerSetParams);
REX_FUNC(MediaServerThreadsStart);
REX_FUNC(MediaServerThreadsRelease);
REX_FUNC(MediaServerThreadsReleaseAll);
REX_FUNC(MediaServerThreadsActive);
REX_FUNC(MediaServerThreadsStop);
REX_FUNC(MediaServerLevel2Thread);
REX_FUNC(MediaServerLevel4Thread);
REX_FUNC(MediaServerLevel6Thread);
