/*
 * Starts guest functions as kernel threads and checks what the thread calls report about
 * suspension, exit codes, stacks, priority, affinity and wrong handles. The entries are registered
 * with REX_FUNC and started by guest address. An entry receives a single 32-bit argument, so
 * further data passes through fixed words in guest memory that a test must fill before it creates
 * the thread. The entry's return value, or the code passed to the kernel's exit, comes back
 * through GetExitCode once a wait on the thread has succeeded.
 */
#include <gtest/gtest.h>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/kernel/kernel.h"
#include "tests/support/guest/guest_test.h"

namespace k = rex::kernel;

// Marks the word it is given and returns the word's old value plus 100.
uint32_t ThreadTestMark(uint32_t word) {
  // The read has to come before the store: a word holding 5 gives 105, while a later read would
  // see the marker instead.
  const uint32_t old = rex::Load<uint32_t>(word);
  rex::Store<uint32_t>(word, 0xC0FFEE);
  return old + 100;
}
REX_FUNC(ThreadTestMark);

// Leaves through the kernel's exit instead of returning.
uint32_t ThreadTestExitEarly(uint32_t code) { k::ExitCurrentThread(code); }
REX_FUNC(ThreadTestExitEarly);

namespace {
// The entry's one argument is already taken by the result slot, so the two handles reach it
// through these words.
constexpr uint32_t kReleaseEventWord = 0x82006100;
constexpr uint32_t kReadySemaphoreWord = 0x82006104;
}  // namespace

// Stores its stack pointer in the word it is given, says so, then stays alive until released.
uint32_t ThreadTestStackPointer(uint32_t slot) {
  rex::Store<uint32_t>(slot, static_cast<uint32_t>(rex::CurrentContext()->r[1]));
  k::ReleaseSemaphore(rex::Load<uint32_t>(kReadySemaphoreWord), 1);
  // Staying alive keeps both stacks in use at once. If the first thread could end early, its stack
  // might be reused and equal pointers would prove nothing.
  return k::WaitForSingle(rex::Load<uint32_t>(kReleaseEventWord), k::kInfinite);
}
REX_FUNC(ThreadTestStackPointer);

namespace {

class ThreadTest : public qvr1::testing::GuestTest {};

TEST_F(ThreadTest, SuspendedThreadRunsOnlyAfterResumeAndReturnsItsExitCode) {
  const uint32_t word = 0x82006000;
  rex::Store<uint32_t>(word, 5);
  k::ThreadOptions options;
  options.suspended = true;
  const k::Handle thread = k::CreateThread(rex::GuestAddressOfFunction<&ThreadTestMark>(), word, options);

  uint32_t code = 0;
  ASSERT_TRUE(k::GetExitCode(thread, &code));
  EXPECT_EQ(code, k::kStillActive);
  EXPECT_EQ(k::WaitForSingle(thread, 20), k::kWaitTimeout);
  EXPECT_EQ(rex::Load<uint32_t>(word), 5u) << "a suspended thread ran";

  // ResumeThread returns the suspend count from before the call, so 1 here means suspended once,
  // and 0 further down means there was nothing to resume.
  EXPECT_EQ(k::ResumeThread(thread), 1u);
  EXPECT_EQ(k::WaitForSingle(thread, k::kInfinite), k::kWaitObject0);
  ASSERT_TRUE(k::GetExitCode(thread, &code));
  EXPECT_EQ(code, 105u);
  EXPECT_EQ(rex::Load<uint32_t>(word), 0xC0FFEEu);
  EXPECT_EQ(k::ResumeThread(thread), 0u);
  EXPECT_TRUE(k::CloseHandle(thread));
}

TEST_F(ThreadTest, ExitCurrentThreadEndsTheThreadWithItsCode) {
  const k::Handle thread = k::CreateThread(rex::GuestAddressOfFunction<&ThreadTestExitEarly>(), 77);
  ASSERT_EQ(k::WaitForSingle(thread, k::kInfinite), k::kWaitObject0);
  uint32_t code = 0;
  ASSERT_TRUE(k::GetExitCode(thread, &code));
  EXPECT_EQ(code, 77u);
}

TEST_F(ThreadTest, EachThreadRunsOnItsOwnGuestStack) {
  // Manual reset, so the single SetEvent below releases both threads.
  const k::Handle release = k::CreateEvent(true, false);
  const k::Handle ready = k::CreateSemaphore(0, 2);
  rex::Store<uint32_t>(kReleaseEventWord, release);
  rex::Store<uint32_t>(kReadySemaphoreWord, ready);
  k::ThreadOptions options;
  options.stack_size = 64 * 1024;
  const uint32_t entry = rex::GuestAddressOfFunction<&ThreadTestStackPointer>();
  const k::Handle both[] = {k::CreateThread(entry, 0x82006200, options), k::CreateThread(entry, 0x82006204, options)};
  // Two waits take one count per thread, so both are known to be alive on their stacks before the
  // release.
  ASSERT_EQ(k::WaitForSingle(ready, k::kInfinite), k::kWaitObject0);
  ASSERT_EQ(k::WaitForSingle(ready, k::kInfinite), k::kWaitObject0);
  k::SetEvent(release);
  ASSERT_EQ(k::WaitForMultiple(both, true, k::kInfinite), k::kWaitObject0);
  const uint32_t stack_a = rex::Load<uint32_t>(0x82006200);
  const uint32_t stack_b = rex::Load<uint32_t>(0x82006204);
  EXPECT_NE(stack_a, stack_b);
  EXPECT_GE(stack_a, rex::memory::kStackArena.begin);
  EXPECT_LT(stack_a, rex::memory::kStackArena.end);
}

TEST_F(ThreadTest, PriorityAffinityAndProcessorAreRecorded) {
  k::ThreadOptions options;
  options.suspended = true;
  options.priority = 2;
  const k::Handle thread = k::CreateThread(rex::GuestAddressOfFunction<&ThreadTestMark>(), 0x82006010, options);
  EXPECT_EQ(k::GetThreadPriority(thread), 2);
  EXPECT_TRUE(k::SetThreadPriority(thread, -1));
  EXPECT_EQ(k::GetThreadPriority(thread), -1);
  // The call returns the mask it replaces: 0 before one was set, then 0x4.
  EXPECT_EQ(k::SetThreadAffinity(thread, 0x4), 0u);
  EXPECT_EQ(k::SetThreadAffinity(thread, 0x8), 0x4u);
  EXPECT_EQ(k::SetThreadIdealProcessor(thread, 3), -1);
  // Creation left the count at 1, so this raises it to 2 and two resumes are needed before the
  // thread can run and the last wait can end.
  EXPECT_EQ(k::SuspendThread(thread), 1u);
  EXPECT_EQ(k::ResumeThread(thread), 2u);
  EXPECT_EQ(k::ResumeThread(thread), 1u);
  EXPECT_EQ(k::WaitForSingle(thread, k::kInfinite), k::kWaitObject0);
}

TEST_F(ThreadTest, OperationsOnHandlesThatAreNoThreadFail) {
  const k::Handle event = k::CreateEvent(false, false);
  uint32_t code = 1;
  EXPECT_FALSE(k::GetExitCode(event, &code));
  EXPECT_EQ(k::ResumeThread(event), 0xFFFFFFFFu);
  EXPECT_EQ(k::SuspendThread(0), 0xFFFFFFFFu);
  EXPECT_FALSE(k::SetThreadPriority(event, 1));
  EXPECT_EQ(k::CurrentThread(), nullptr) << "the test body is no kernel thread";
}

}  // namespace
