/*
 * Checks the kernel's events, semaphores, multi-object waits and clocks, partly with real waiter
 * threads and partly with zero-time waits on the test's own thread. Waiters get their two handles
 * through a shared block in guest memory, wait for the event, count themselves in a process-wide
 * counter and then release a semaphore. A test takes that semaphore to learn that a waiter has got
 * through, so the counter can be read without a race. The zero-time waits act as probes, but on
 * auto-reset events and semaphores a successful probe also consumes the signal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/kernel/kernel.h"
#include "tests/support/guest/guest_test.h"

namespace k = rex::kernel;

namespace {
// Lives outside the fixture because the guest entry is a free function, hence the reset in SetUp
// before each test.
std::atomic<int> g_woken{0};
}  // namespace

// Waits for the event in argument's first word, counts itself, then releases
// the semaphore in the second word.
uint32_t WaitTestWaiter(uint32_t block) {
  const uint32_t event = rex::Load<uint32_t>(block);
  const uint32_t done = rex::Load<uint32_t>(block + 4);
  if (k::WaitForSingle(event, k::kInfinite) != k::kWaitObject0) return 1;
  // Counting comes before the release, so a test that has taken the semaphore is sure to see this
  // waiter in the counter.
  g_woken.fetch_add(1);
  k::ReleaseSemaphore(done, 1);
  return 0;
}
REX_FUNC(WaitTestWaiter);

namespace {

class WaitTest : public qvr1::testing::GuestTest {
 protected:
  static constexpr uint32_t kBlock = 0x82005000;

  // Both handles are stored before the first thread exists, since a waiter may read the block at
  // once. The waiters share this one block, so a second call must not change it while earlier
  // waiters may still have to read it.
  std::vector<k::Handle> StartWaiters(k::Handle event, k::Handle done, int count) {
    rex::Store(kBlock, event);
    rex::Store(kBlock + 4, done);
    std::vector<k::Handle> threads;
    for (int i = 0; i < count; ++i) {
      threads.push_back(k::CreateThread(rex::GuestAddressOfFunction<&WaitTestWaiter>(), kBlock));
    }
    return threads;
  }
  void SetUp() override {
    GuestTest::SetUp();
    g_woken = 0;
  }
};

TEST_F(WaitTest, AutoResetEventReleasesOneWaiterPerSignal) {
  const k::Handle event = k::CreateEvent(false, false);
  // The maximum matches the number of waiters, as a release past it would be refused.
  const k::Handle done = k::CreateSemaphore(0, 2);
  const auto threads = StartWaiters(event, done, 2);

  ASSERT_TRUE(k::SetEvent(event));
  EXPECT_EQ(k::WaitForSingle(done, k::kInfinite), k::kWaitObject0);
  EXPECT_EQ(k::WaitForSingle(done, 50), k::kWaitTimeout) << "a second waiter woke on one signal";
  EXPECT_EQ(g_woken.load(), 1);
  EXPECT_EQ(k::WaitForSingle(event, 0), k::kWaitTimeout) << "the signal was consumed";

  // The remaining waiter needs a signal of its own, otherwise the wait for both threads would
  // never end.
  ASSERT_TRUE(k::SetEvent(event));
  EXPECT_EQ(k::WaitForMultiple(threads, true, k::kInfinite), k::kWaitObject0);
  EXPECT_EQ(g_woken.load(), 2);
  for (k::Handle handle : threads) EXPECT_TRUE(k::CloseHandle(handle));
}

TEST_F(WaitTest, ManualResetEventReleasesEveryWaiterAndStaysSignalledUntilReset) {
  const k::Handle event = k::CreateEvent(true, false);
  const k::Handle done = k::CreateSemaphore(0, 3);
  const auto threads = StartWaiters(event, done, 3);

  ASSERT_TRUE(k::SetEvent(event));
  EXPECT_EQ(k::WaitForMultiple(threads, true, k::kInfinite), k::kWaitObject0);
  EXPECT_EQ(g_woken.load(), 3);
  // Waiting on a manual-reset event leaves it signalled, so this probe doesn't disturb the state
  // that ResetEvent then clears.
  EXPECT_EQ(k::WaitForSingle(event, 0), k::kWaitObject0);
  ASSERT_TRUE(k::ResetEvent(event));
  EXPECT_EQ(k::WaitForSingle(event, 0), k::kWaitTimeout);
}

TEST_F(WaitTest, PulseWithoutWaitersLeavesTheEventUnsignalled) {
  const k::Handle event = k::CreateEvent(true, false);
  ASSERT_TRUE(k::PulseEvent(event));
  EXPECT_EQ(k::WaitForSingle(event, 0), k::kWaitTimeout);
}

TEST_F(WaitTest, WaitAnyReportsTheLowestSignalledObjectAndWaitAllTakesAllTogether) {
  const k::Handle first = k::CreateEvent(false, false);
  const k::Handle second = k::CreateEvent(false, false);
  const k::Handle both[] = {first, second};

  k::SetEvent(second);
  // With the first event unsignalled a wait for both must time out and leave the second one
  // signalled, which the next line proves by taking it.
  EXPECT_EQ(k::WaitForMultiple(both, true, 0), k::kWaitTimeout);
  EXPECT_EQ(k::WaitForSingle(second, 0), k::kWaitObject0) << "a failed wait-all takes nothing";

  k::SetEvent(first);
  k::SetEvent(second);
  // Both events are signalled, yet a wait-any takes just the one with the lowest index. The second
  // event therefore stays set and is what the next call reports as index 1.
  EXPECT_EQ(k::WaitForMultiple(both, false, 0), k::kWaitObject0 + 0);
  EXPECT_EQ(k::WaitForMultiple(both, false, 0), k::kWaitObject0 + 1);

  k::SetEvent(first);
  k::SetEvent(second);
  EXPECT_EQ(k::WaitForMultiple(both, true, 0), k::kWaitObject0);
  EXPECT_EQ(k::WaitForMultiple(both, false, 0), k::kWaitTimeout) << "wait-all reset both auto events";
}

TEST_F(WaitTest, TimeOutReturnsAfterTheTimeHasPassed) {
  const k::Handle event = k::CreateEvent(true, false);
  // Taken before the wait begins, so the measured span can't come out shorter than the wait
  // itself.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(k::WaitForSingle(event, 30), k::kWaitTimeout);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST_F(WaitTest, SemaphoreCountsDownAndRefusesReleasesPastItsMaximum) {
  const k::Handle semaphore = k::CreateSemaphore(1, 2);
  int32_t previous = -1;
  // The count starts at 1 of 2. This release raises it to 2 and reports the old 1, the next is
  // refused without changing it, and so exactly two waits succeed before the third times out.
  EXPECT_TRUE(k::ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 1);
  EXPECT_FALSE(k::ReleaseSemaphore(semaphore, 1)) << "past the maximum";
  EXPECT_EQ(k::WaitForSingle(semaphore, 0), k::kWaitObject0);
  EXPECT_EQ(k::WaitForSingle(semaphore, 0), k::kWaitObject0);
  EXPECT_EQ(k::WaitForSingle(semaphore, 0), k::kWaitTimeout);
  // An initial count above the maximum is refused at creation.
  EXPECT_EQ(k::CreateSemaphore(3, 2), k::kInvalidHandle);
}

TEST_F(WaitTest, BadHandlesFailCleanly) {
  const k::Handle event = k::CreateEvent(false, true);
  const k::Handle semaphore = k::CreateSemaphore(0, 1);
  EXPECT_EQ(k::WaitForSingle(0x1234, 0), k::kWaitFailed);
  EXPECT_EQ(k::WaitForMultiple({}, false, 0), k::kWaitFailed);
  EXPECT_FALSE(k::SetEvent(semaphore)) << "not an event";
  EXPECT_FALSE(k::ReleaseSemaphore(event, 1)) << "not a semaphore";
  EXPECT_TRUE(k::CloseHandle(event));
  EXPECT_FALSE(k::CloseHandle(event)) << "closed twice";
  EXPECT_FALSE(k::SetEvent(event));
  // One handle more than the limit for a single wait.
  const std::vector<k::Handle> too_many(k::kMaximumWaitObjects + 1, semaphore);
  EXPECT_EQ(k::WaitForMultiple(too_many, false, 0), k::kWaitFailed);
}

TEST(KernelClock, TickCountAndPerformanceCounterMoveForward) {
  const uint32_t ticks = k::TickCount();
  const uint64_t counts = k::PerformanceCounter();
  k::Sleep(5);
  // Unsigned subtraction stays right when the 32-bit tick count wraps: from 0xFFFFFFFE to 3 it
  // still gives 5.
  EXPECT_GE(k::TickCount() - ticks, 5u);
  EXPECT_GE(k::PerformanceCounter() - counts, 5 * k::kPerformanceFrequency / 1000);
}

}  // namespace
