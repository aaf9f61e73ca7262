/*
 * Checks guest threads, events, waits, critical sections and the tick count with threads that
 * really run. Two small guest functions are registered and started by their guest address; the
 * handle of an event is their argument, and that event sets the order between the test and the
 * thread. The tests wait for a thread to end before they close the handles it uses.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/threads.h"
#include "tests/support/guest/guest_test.h"

namespace {
// Raised by the guest thread while the test thread reads it, hence atomic. It lives as long as the
// process, so the test that uses it sets it to 0 first.
std::atomic<int> g_runs{0};
}  // namespace

// Waits on the event whose handle is its argument, then returns 7.
uint32_t SysTestWaitThenExit(uint32_t event) {
  // Counted before the wait, so the count shows that the thread has started even while it is still
  // blocked.
  ++g_runs;
  sdk::sys::SysWaitForSingleObject(event, 0xFFFFFFFF);
  return 7;
}
REX_FUNC(SysTestWaitThenExit);

// Signals the event whose handle is its argument.
uint32_t SysTestSignal(uint32_t event) {
  sdk::sys::SysSetEvent(event);
  return 0;
}
REX_FUNC(SysTestSignal);

namespace {

using namespace sdk::sys;
using SysThreads = qvr1::testing::GuestTest;

// Lays the handles out as an array of 32-bit guest words in the given order and returns a heap
// block that belongs to the caller.
uint32_t Handles(std::initializer_list<uint32_t> handles) {
  const uint32_t block = sdk::crt::malloc(4 * static_cast<uint32_t>(handles.size()));
  uint32_t at = block;
  // The exchange yields the current address and moves `at` on by 4: for two handles the stores go
  // to `block` and `block + 4`.
  for (uint32_t handle : handles) rex::Store<uint32_t>(std::exchange(at, at + 4), handle);
  return block;
}

TEST_F(SysThreads, ASuspendedThreadRunsOnlyAfterResumeAndReports259WhileRunning) {
  g_runs = 0;
  const uint32_t release = SysCreateEvent(0, 1, 0, 0);
  const uint32_t id_word = sdk::crt::calloc(1, 4);
  const uint32_t thread = SysCreateThread(0, 0x4000, rex::GuestAddressOfFunction<&SysTestWaitThenExit>(), release,
                                          kCreateSuspended, id_word);
  ASSERT_NE(thread, 0u);
  EXPECT_NE(rex::Load<uint32_t>(id_word), 0u);
  // 258 is the wait's timeout result; 0 means that the object was signalled.
  EXPECT_EQ(SysWaitForSingleObject(thread, 20), 258u);
  EXPECT_EQ(g_runs.load(), 0) << "a suspended thread has not started";
  const uint32_t code = sdk::crt::calloc(1, 4);
  ASSERT_EQ(SysGetExitCodeThread(thread, code), 1u);
  // 259 is reported in place of an exit code until the thread ends, whether it is suspended or
  // blocked.
  EXPECT_EQ(rex::Load<uint32_t>(code), 259u);

  EXPECT_EQ(SysSetThreadPriority(thread, -15), 1u);
  EXPECT_EQ(SysGetThreadPriority(thread), -15);
  // The call returns the previous processor: first 0, then the 5 set here. Processor 6 is out of
  // range and gives -1.
  EXPECT_EQ(SysSetThreadProcessor(thread, 5), 0);
  EXPECT_EQ(SysSetThreadProcessor(thread, 1), 5);
  EXPECT_EQ(SysSetThreadProcessor(thread, 6), -1);
  // Returns the suspend count from before the call, so 1 means that this resume lets the thread
  // run.
  EXPECT_EQ(SysResumeThread(thread), 1u);
  EXPECT_EQ(SysWaitForSingleObject(thread, 20), 258u) << "blocked on the event";
  ASSERT_EQ(SysGetExitCodeThread(thread, code), 1u);
  EXPECT_EQ(rex::Load<uint32_t>(code), 259u);
  EXPECT_EQ(SysSetEvent(release), 1u);
  // The thread must have ended before its code is read, or 259 could still come back instead of 7.
  // This also ends its use of the event closed below.
  EXPECT_EQ(SysWaitForSingleObject(thread, 0xFFFFFFFF), 0u);
  EXPECT_EQ(g_runs.load(), 1);
  ASSERT_EQ(SysGetExitCodeThread(thread, code), 1u);
  EXPECT_EQ(rex::Load<uint32_t>(code), 7u);
  EXPECT_EQ(SysCloseHandle(thread), 1u);
  EXPECT_EQ(SysCloseHandle(release), 1u);
  sdk::crt::free(id_word);
  sdk::crt::free(code);
}

TEST_F(SysThreads, WaitsSignalledFromAnotherThreadGiveTheFirstIndex) {
  const uint32_t auto_event = SysCreateEvent(0, 0, 0, 0);
  const uint32_t manual_event = SysCreateEvent(0, 1, 0, 0);
  const uint32_t list = Handles({auto_event, manual_event});
  EXPECT_EQ(SysWaitForMultipleObjects(2, list, 0, 10), 258u);
  const uint32_t signaller = SysCreateThread(0, 0, rex::GuestAddressOfFunction<&SysTestSignal>(), manual_event, 0, 0);
  // The thread signals the second handle, so the wait returns its index, 1. The 0 before the
  // timeout asks for any one handle and not for all of them.
  EXPECT_EQ(SysWaitForMultipleObjects(2, list, 0, 0xFFFFFFFF), 1u);
  EXPECT_EQ(SysSetEvent(auto_event), 1u);
  // The manual event is still signalled from the thread. The wait returns index 0 and takes only
  // that event, so afterwards the auto-reset event is clear and the manual one still set.
  EXPECT_EQ(SysWaitForMultipleObjects(2, list, 0, 0), 0u) << "both signalled: the first in array order";
  EXPECT_EQ(SysWaitForSingleObject(auto_event, 0), 258u) << "the auto-reset event was taken by the wait";
  EXPECT_EQ(SysWaitForSingleObject(manual_event, 0), 0u);
  EXPECT_EQ(SysResetEvent(manual_event), 1u);
  EXPECT_EQ(SysWaitForSingleObject(manual_event, 0), 258u);
  SysWaitForSingleObject(signaller, 0xFFFFFFFF);
  for (uint32_t handle : {auto_event, manual_event, signaller}) SysCloseHandle(handle);
  sdk::crt::free(list);
}

TEST_F(SysThreads, InvalidHandlesFailWithTheInvalidHandleError) {
  const uint32_t bogus = 0x1234;
  // The calls run while the array is being filled, before the loop compares anything. The failure
  // value depends on the call: 0 for set and close, 0xFFFFFFFF for wait, resume and processor, and
  // 0x7FFFFFFF for the priority, where -1 could be a real priority.
  struct Case {
    const char* name;
    uint32_t result;
    uint32_t expected;
  } cases[] = {
      {"wait", SysWaitForSingleObject(bogus, 0), 0xFFFFFFFF},
      {"set", SysSetEvent(bogus), 0},
      {"resume", SysResumeThread(bogus), 0xFFFFFFFF},
      {"priority", static_cast<uint32_t>(SysGetThreadPriority(bogus)), 0x7FFFFFFF},
      {"processor", static_cast<uint32_t>(SysSetThreadProcessor(bogus, 1)), 0xFFFFFFFF},
      {"close", SysCloseHandle(bogus), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
  // The calls above used the same bad handle, so the last error is cleared to prove that the
  // multiple wait sets it itself.
  SysSetLastError(0);
  EXPECT_EQ(SysWaitForMultipleObjects(1, Handles({bogus}), 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(SysGetLastError(), kErrorInvalidHandle);
  EXPECT_EQ(SysWaitForMultipleObjects(2, 0, 0, 0), 0xFFFFFFFFu) << "a null handle array";
  EXPECT_EQ(SysCreateThread(0, 0, 0, 0, 0, 0), 0u);
}

TEST_F(SysThreads, CriticalSectionsAreReentrant) {
  const uint32_t record = sdk::crt::calloc(1, 28);
  RtlInitializeCriticalSection(record);
  RtlEnterCriticalSection(record);
  // The owning thread may enter again, also by the try call. Two enters need two leaves before the
  // owner word at +16 goes back to 0.
  EXPECT_EQ(RtlTryEnterCriticalSection(record), 1u);
  RtlLeaveCriticalSection(record);
  RtlLeaveCriticalSection(record);
  EXPECT_EQ(rex::Load<uint32_t>(record + 16), 0u) << "no owner after the last leave";
  sdk::crt::free(record);
}

TEST_F(SysThreads, TickCountMovesOnAcrossASleep) {
  const uint32_t before = SysGetTickCount();
  SysSleep(5);
  SysSleep(0);
  // The unsigned difference stays right when the counter wraps: from 0xFFFFFFFE to 4 it gives 6.
  EXPECT_GE(static_cast<uint32_t>(SysGetTickCount() - before), 5u);
}

}  // namespace
