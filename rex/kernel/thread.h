// Guest threads: a host thread with its own guest context and stack that runs
// a registered guest function. A thread object is signalled once the thread
// has ended, so waiting on it joins it.
//
// Suspension is cooperative: a suspended thread stops at its next wait, sleep
// or yield (a thread created suspended never starts its function before it is
// resumed, and a thread that suspends itself stops at once).
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "rex/cpu/guest_stack.h"
#include "rex/kernel/kernel_object.h"

namespace rex::kernel {

struct ThreadOptions {
  uint32_t stack_size = GuestStack::kDefaultSize;
  bool suspended = false;
  int32_t priority = 0;
  uint32_t affinity = 0;  // processor mask; 0 = any. Recorded, not enforced.
};

class Thread final : public KernelObject {
 public:
  Thread(uint32_t entry, uint32_t argument, const ThreadOptions& options);

  bool IsSignalled() const override { return exited_; }

  uint32_t id() const { return id_; }
  uint32_t entry() const { return entry_; }

  // Under the dispatcher lock.
  uint32_t exit_code() const { return exited_ ? exit_code_ : kStillActive; }
  int32_t priority() const { return priority_; }
  void set_priority(int32_t priority) { priority_ = priority; }
  uint32_t affinity() const { return affinity_; }
  void set_affinity(uint32_t affinity) { affinity_ = affinity; }
  int32_t ideal_processor() const { return ideal_processor_; }
  void set_ideal_processor(int32_t processor) { ideal_processor_ = processor; }

  // Under the dispatcher lock; each returns the previous suspend count.
  uint32_t Resume();
  uint32_t Suspend();

  // Starts the host thread; it waits for resumption when created suspended.
  static void Start(const std::shared_ptr<Thread>& thread);

 private:
  friend void HonourSuspension();
  friend std::shared_ptr<Thread> CurrentThread();
  void Run();
  void Finish(uint32_t exit_code);
  // Under the dispatcher lock: blocks the calling (own) thread while it is suspended.
  void WaitWhileSuspended(std::unique_lock<std::mutex>& lock);

  const uint32_t id_;
  const uint32_t entry_;
  const uint32_t argument_;
  const uint32_t stack_size_;
  uint32_t suspend_count_;
  int32_t priority_;
  uint32_t affinity_;
  int32_t ideal_processor_ = -1;
  bool exited_ = false;
  uint32_t exit_code_ = kStillActive;
  std::condition_variable resumed_;
  std::shared_ptr<Thread> self_;  // keeps the object alive while the thread runs
};

// Creates a guest thread running the guest function at `entry` with `argument`
// in r3; its result is the exit code. Returns the handle.
Handle CreateThread(uint32_t entry, uint32_t argument, const ThreadOptions& options = {});
// The previous suspend count, or 0xFFFFFFFF for a handle that is no thread.
uint32_t ResumeThread(Handle thread);
uint32_t SuspendThread(Handle thread);
bool SetThreadPriority(Handle thread, int32_t priority);
// The priority, or 0 for a handle that is no thread.
int32_t GetThreadPriority(Handle thread);
// The previous affinity mask, or 0 for a handle that is no thread.
uint32_t SetThreadAffinity(Handle thread, uint32_t mask);
// The previous ideal processor (-1 for none), or -1 for a handle that is no thread.
int32_t SetThreadIdealProcessor(Handle thread, int32_t processor);
// kStillActive while the thread runs; false for a handle that is no thread.
bool GetExitCode(Handle thread, uint32_t* exit_code);
// The guest thread object running on this host thread, or null.
std::shared_ptr<Thread> CurrentThread();
// Ends the calling guest thread with an exit code (unwinding its host frames).
[[noreturn]] void ExitCurrentThread(uint32_t exit_code);

// Stops the calling guest thread here while it is suspended.
void HonourSuspension();

}  // namespace rex::kernel
