#include "rex/kernel/kernel_object.h"

#include <algorithm>

namespace rex::kernel {

std::mutex& DispatcherLock() {
  static std::mutex* const lock = new std::mutex();  // lives as long as any thread may wait
  return *lock;
}

void KernelObject::RemoveWaiter(Waiter* waiter) { std::erase(waiters_, waiter); }

void KernelObject::WakeWaiters() {
  for (Waiter* waiter : waiters_) waiter->wake.notify_one();
}

HandleTable& HandleTable::Instance() {
  static HandleTable* const table = new HandleTable();  // lives as long as any thread may use a handle
  return *table;
}

Handle HandleTable::Add(std::shared_ptr<KernelObject> object) {
  std::lock_guard lock(mutex_);
  const Handle handle = next_;
  next_ += 4;
  handles_.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<KernelObject> HandleTable::Lookup(Handle handle) const {
  std::lock_guard lock(mutex_);
  auto it = handles_.find(handle);
  return it != handles_.end() ? it->second : nullptr;
}

bool HandleTable::Close(Handle handle) {
  std::shared_ptr<KernelObject> released;  // destroyed after the table's lock is left
  std::lock_guard lock(mutex_);
  auto it = handles_.find(handle);
  if (it == handles_.end()) return false;
  released = std::move(it->second);
  handles_.erase(it);
  return true;
}

bool CloseHandle(Handle handle) { return HandleTable::Instance().Close(handle); }

}  // namespace rex::kernel
