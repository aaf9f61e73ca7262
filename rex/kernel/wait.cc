#include "rex/kernel/wait.h"

#include <chrono>
#include <thread>
#include <vector>

#include "rex/kernel/thread.h"

namespace rex::kernel {
namespace {

// Under the dispatcher lock: ends the wait now if the objects allow it.
bool TryComplete(std::span<KernelObject* const> objects, bool wait_all, uint32_t* result) {
  if (wait_all) {
    for (KernelObject* object : objects) {
      if (!object->IsSignalled()) return false;
    }
    for (KernelObject* object : objects) object->Acquire();
    *result = kWaitObject0;
    return true;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->IsSignalled()) {
      objects[i]->Acquire();
      *result = kWaitObject0 + static_cast<uint32_t>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

uint32_t WaitForObjects(std::span<KernelObject* const> objects, bool wait_all, uint32_t timeout_ms) {
  if (objects.empty() || objects.size() > kMaximumWaitObjects) return kWaitFailed;
  HonourSuspension();

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::unique_lock lock(DispatcherLock());
  Waiter waiter;
  waiter.objects = objects;
  waiter.wait_all = wait_all;
  bool registered = false;
  bool timed_out = false;
  uint32_t result = kWaitTimeout;
  for (;;) {
    if (waiter.completed_index >= 0) {
      result = kWaitObject0 + static_cast<uint32_t>(waiter.completed_index);
      break;
    }
    if (TryComplete(objects, wait_all, &result)) break;
    if (timeout_ms == 0 || timed_out) {
      result = kWaitTimeout;
      break;
    }
    if (!registered) {
      for (KernelObject* object : objects) object->AddWaiter(&waiter);
      registered = true;
    }
    if (timeout_ms == kInfinite) {
      waiter.wake.wait(lock);
    } else {
      timed_out = waiter.wake.wait_until(lock, deadline) == std::cv_status::timeout;
    }
  }
  if (registered) {
    for (KernelObject* object : objects) object->RemoveWaiter(&waiter);
  }
  return result;
}

uint32_t WaitForSingle(Handle handle, uint32_t timeout_ms) { return WaitForMultiple({&handle, 1}, false, timeout_ms); }

uint32_t WaitForMultiple(std::span<const Handle> handles, bool wait_all, uint32_t timeout_ms) {
  if (handles.empty() || handles.size() > kMaximumWaitObjects) return kWaitFailed;
  std::vector<std::shared_ptr<KernelObject>> held;  // keeps each object alive through the wait
  std::vector<KernelObject*> objects;
  for (Handle handle : handles) {
    auto object = HandleTable::Instance().Lookup(handle);
    if (!object) return kWaitFailed;
    objects.push_back(object.get());
    held.push_back(std::move(object));
  }
  return WaitForObjects(objects, wait_all, timeout_ms);
}

void Sleep(uint32_t milliseconds) {
  HonourSuspension();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Yield() {
  HonourSuspension();
  std::this_thread::yield();
}

}  // namespace rex::kernel
