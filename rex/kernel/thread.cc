/*
 * Runs each guest thread on a detached host thread and keeps its suspend count, exit code and
 * scheduling values under the dispatcher lock. CreateThread registers the object and starts Run,
 * which waits out an initial suspension, calls the guest entry and ends in Finish. Suspension is
 * cooperative: Suspend only raises a count, and the thread stops when it reaches HonourSuspension
 * itself.
 */
#include "rex/kernel/thread.h"

#include "rex/base/fatal.h"
#include "rex/cpu/guest_call.h"
#include "rex/logging/log.h"

namespace rex::kernel {
namespace {

thread_local Thread* t_current_thread = nullptr;

// Thrown by ExitCurrentThread and caught where the thread began.
struct ThreadExit {
  uint32_t exit_code;
};

// Returns `failure` without calling the operation when the handle is not a thread's. The operation
// runs under the dispatcher lock, so it must not take that lock again.
template <typename Result, typename Operation>
Result WithThread(Handle handle, Result failure, Operation operation) {
  auto thread = HandleTable::Instance().LookupAs<Thread>(handle, ObjectType::kThread);
  if (!thread) return failure;
  std::lock_guard lock(DispatcherLock());
  return operation(*thread);
}

}  // namespace

Thread::Thread(uint32_t entry, uint32_t argument, const ThreadOptions& options)
    : KernelObject(ObjectType::kThread),
      id_(NewThreadId()),
      entry_(entry),
      argument_(argument),
      stack_size_(options.stack_size),
      suspend_count_(options.suspended ? 1 : 0),
      priority_(options.priority),
      affinity_(options.affinity) {}

void Thread::Start(const std::shared_ptr<Thread>& thread) {
  // The host thread holds only a raw pointer, so this self-reference keeps the object alive once
  // its handles are closed. It has to be set before the thread starts, as Finish moves it out.
  thread->self_ = thread;
  std::thread([raw = thread.get()] { raw->Run(); }).detach();
}

uint32_t Thread::Resume() {
  const uint32_t previous = suspend_count_;
  // Only the step to 0 wakes the thread: from a count of 2, Resume returns 2 and the thread stays
  // stopped. A count of 0 stays 0.
  if (suspend_count_ > 0 && --suspend_count_ == 0) resumed_.notify_all();
  return previous;
}

uint32_t Thread::Suspend() { return suspend_count_++; }

void Thread::WaitWhileSuspended(std::unique_lock<std::mutex>& lock) {
  // The wait gives up the dispatcher lock while blocked, which ResumeThread needs to lower the
  // count.
  resumed_.wait(lock, [this] { return suspend_count_ == 0; });
}

void Thread::Run() {
  t_current_thread = this;
  uint32_t exit_code;
  {
    // The guest stack is released before the thread counts as ended.
    GuestThreadScope scope(id_, stack_size_);
    {
      // Released before the guest entry is called, since kernel calls made by guest code take this
      // lock.
      std::unique_lock lock(DispatcherLock());
      WaitWhileSuspended(lock);
    }
    try {
      exit_code = GuestCall<uint32_t>(entry_, argument_);
    } catch (const ThreadExit& exit) {
      exit_code = exit.exit_code;
    }
  }
  Finish(exit_code);
}

void Thread::Finish(uint32_t exit_code) {
  std::shared_ptr<Thread> self;  // released after the lock
  {
    std::lock_guard lock(DispatcherLock());
    exit_code_ = exit_code;
    exited_ = true;
    WakeWaiters();
    // Ends the self-reference; if no handle remains, the object dies when `self` goes out of
    // scope, so no member may be used after this block.
    self = std::move(self_);
  }
  t_current_thread = nullptr;
}

void HonourSuspension() {
  Thread* thread = t_current_thread;
  if (thread == nullptr) return;
  std::unique_lock lock(DispatcherLock());
  thread->WaitWhileSuspended(lock);
}

Handle CreateThread(uint32_t entry, uint32_t argument, const ThreadOptions& options) {
  auto thread = std::make_shared<Thread>(entry, argument, options);
  const Handle handle = HandleTable::Instance().Add(thread);
  Thread::Start(thread);
  return handle;
}

uint32_t ResumeThread(Handle handle) {
  return WithThread(handle, 0xFFFFFFFFu, [](Thread& thread) { return thread.Resume(); });
}

uint32_t SuspendThread(Handle handle) {
  auto thread = HandleTable::Instance().LookupAs<Thread>(handle, ObjectType::kThread);
  if (!thread) return 0xFFFFFFFF;
  uint32_t previous;
  {
    std::lock_guard lock(DispatcherLock());
    previous = thread->Suspend();
  }
  // Done after the block above has left the dispatcher lock, which HonourSuspension takes again.
  if (thread.get() == t_current_thread) HonourSuspension();
  return previous;
}

bool SetThreadPriority(Handle handle, int32_t priority) {
  return WithThread(handle, false, [priority](Thread& thread) {
    thread.set_priority(priority);
    return true;
  });
}

int32_t GetThreadPriority(Handle handle) {
  return WithThread(handle, 0, [](Thread& thread) { return thread.priority(); });
}

uint32_t SetThreadAffinity(Handle handle, uint32_t mask) {
  return WithThread(handle, 0u, [mask](Thread& thread) {
    const uint32_t previous = thread.affinity();
    thread.set_affinity(mask);
    return previous;
  });
}

int32_t SetThreadIdealProcessor(Handle handle, int32_t processor) {
  return WithThread(handle, -1, [processor](Thread& thread) {
    const int32_t previous = thread.ideal_processor();
    thread.set_ideal_processor(processor);
    return previous;
  });
}

bool GetExitCode(Handle handle, uint32_t* exit_code) {
  return WithThread(handle, false, [exit_code](Thread& thread) {
    *exit_code = thread.exit_code();
    return true;
  });
}

std::shared_ptr<Thread> CurrentThread() {
  if (t_current_thread == nullptr) return nullptr;
  std::lock_guard lock(DispatcherLock());
  return t_current_thread->self_;
}

void ExitCurrentThread(uint32_t exit_code) {
  // Without Run on the stack, nothing here would catch the exception thrown below.
  if (t_current_thread == nullptr) Fatal("a thread that the kernel did not create asked to exit");
  throw ThreadExit{exit_code};
}

}  // namespace rex::kernel
