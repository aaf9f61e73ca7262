/*
 * Tests the guest critical section, a record in guest memory, with real contending threads. Thread
 * entries are registered guest functions that start by address and report back through their exit
 * code or a guest counter. The fixture sets up the section and clears the counter before each
 * test, and the tests then compare the record's fields with who holds it and how often.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/kernel/kernel.h"
#include "tests/support/guest/guest_test.h"

namespace k = rex::kernel;

namespace {
constexpr uint32_t kSection = 0x82007000;
constexpr uint32_t kCounter = 0x82007040;
constexpr int kIncrements = 20000;
}  // namespace

// Increments a plain guest counter under the section; the read and the write
// are apart, so any lost exclusion loses counts.
uint32_t SectionTestIncrement(uint32_t) {
  for (int i = 0; i < kIncrements; ++i) {
    k::EnterCriticalSection(kSection);
    k::EnterCriticalSection(kSection);  // re-entry by the owner
    // The load and the store are separate steps: two threads that both read 5 would both write 6,
    // and one count would be lost.
    const uint32_t value = rex::Load<uint32_t>(kCounter);
    rex::Store<uint32_t>(kCounter, value + 1);
    k::LeaveCriticalSection(kSection);
    k::LeaveCriticalSection(kSection);
  }
  return 0;
}
REX_FUNC(SectionTestIncrement);

uint32_t SectionTestTryEnter(uint32_t) {
  // Gives 0 if another thread holds the section and 1 if it was free. It never waits, so the main
  // thread can hold the section while it waits for this one to finish.
  if (!k::TryEnterCriticalSection(kSection)) return 0;
  k::LeaveCriticalSection(kSection);
  return 1;
}
REX_FUNC(SectionTestTryEnter);

namespace {

class CriticalSectionTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    // The override replaces the base fixture's SetUp, which therefore has to be called here,
    // before the guest record is written.
    GuestTest::SetUp();
    k::InitializeCriticalSection(kSection);
    rex::Store<uint32_t>(kCounter, 0);
  }
};

// Runs a guest function on a new thread and returns its result, which arrives as the exit code.
// The wait has no time limit, so an entry that blocked on a section held by the caller would hang
// the test.
uint32_t RunThread(uint32_t entry) {
  const k::Handle thread = k::CreateThread(entry, 0);
  EXPECT_EQ(k::WaitForSingle(thread, k::kInfinite), k::kWaitObject0);
  uint32_t code = 0;
  k::GetExitCode(thread, &code);
  k::CloseHandle(thread);
  return code;
}

TEST_F(CriticalSectionTest, ExcludesContendingThreads) {
  constexpr int kThreads = 4;
  std::vector<k::Handle> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(k::CreateThread(rex::GuestAddressOfFunction<&SectionTestIncrement>(), 0));
  }
  // Waits for all the threads, not just the first to end, so the counter is final: 4 * 20000 =
  // 80000.
  ASSERT_EQ(k::WaitForMultiple(threads, true, k::kInfinite), k::kWaitObject0);
  EXPECT_EQ(rex::Load<uint32_t>(kCounter), static_cast<uint32_t>(kThreads * kIncrements));
  const auto* record = rex::GuestPtr<k::CriticalSectionRecord>(kSection);
  EXPECT_EQ(record->owner_thread, 0u);
  EXPECT_EQ(record->lock_word, 0u);
}

TEST_F(CriticalSectionTest, OwnerIsRecordedAndOtherThreadsCannotTryEnterWhileHeld) {
  const uint32_t try_enter = rex::GuestAddressOfFunction<&SectionTestTryEnter>();
  k::EnterCriticalSection(kSection);
  EXPECT_TRUE(k::TryEnterCriticalSection(kSection)) << "the owner re-enters";
  const auto* record = rex::GuestPtr<k::CriticalSectionRecord>(kSection);
  EXPECT_EQ(record->owner_thread, context().thread_id);
  // One plain and one try entry make a count of 2, so it takes two leaves before another thread
  // can get in.
  EXPECT_EQ(record->recursion_count, 2u);
  EXPECT_TRUE(k::OwnsCriticalSection(kSection));
  EXPECT_EQ(RunThread(try_enter), 0u);

  k::LeaveCriticalSection(kSection);
  EXPECT_EQ(RunThread(try_enter), 0u) << "still held once";
  k::LeaveCriticalSection(kSection);
  EXPECT_FALSE(k::OwnsCriticalSection(kSection));
  EXPECT_EQ(RunThread(try_enter), 1u);
}

TEST_F(CriticalSectionTest, ClearedRecordIsAFreeLock) {
  // This second record, 32 bytes on, is never passed to InitializeCriticalSection; zeroed words
  // alone must work as a free lock.
  for (uint32_t i = 0; i < k::kCriticalSectionSize; i += 4) rex::Store<uint32_t>(kSection + 32 + i, 0);
  k::EnterCriticalSection(kSection + 32);
  EXPECT_TRUE(k::OwnsCriticalSection(kSection + 32));
  k::LeaveCriticalSection(kSection + 32);
}

TEST_F(CriticalSectionTest, LeavingASectionNotHeldOrMisalignedIsFatal) {
  // Thread 0 in the message stands for no owner, matching the owner_thread of 0 that a released
  // section holds.
  EXPECT_DEATH(k::LeaveCriticalSection(kSection), "left critical section 0x82007000, which thread 0 holds");
  EXPECT_DEATH(k::EnterCriticalSection(kSection + 2), "not a 4-byte aligned record");
}

}  // namespace
