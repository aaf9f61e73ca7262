// Kernel objects: the waitable objects behind guest handles (events,
// semaphores, threads), the dispatcher lock that serialises their state, and
// the handle table.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace rex::kernel {

using Handle = uint32_t;

inline constexpr Handle kInvalidHandle = 0xFFFFFFFF;
inline constexpr uint32_t kInfinite = 0xFFFFFFFF;  // a wait time-out that never ends
inline constexpr uint32_t kWaitObject0 = 0;        // + index of the object that ended the wait
inline constexpr uint32_t kWaitTimeout = 258;
inline constexpr uint32_t kWaitFailed = 0xFFFFFFFF;
inline constexpr uint32_t kStillActive = 259;  // exit code of a thread that still runs

enum class ObjectType { kEvent, kSemaphore, kThread };

class KernelObject;

// One thread blocked in a wait: the objects it waits for register it, and a
// state change that may satisfy it wakes it.
struct Waiter {
  std::condition_variable wake;
  std::span<KernelObject* const> objects;
  bool wait_all = false;
  // Set when a pulse completed the wait on the waiter's behalf.
  int completed_index = -1;
};

// Everything below that reads or changes an object's signal state runs under this lock.
std::mutex& DispatcherLock();

class KernelObject {
 public:
  explicit KernelObject(ObjectType type) : type_(type) {}
  virtual ~KernelObject() = default;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  ObjectType type() const { return type_; }

  // Under the dispatcher lock: whether a wait on this object would end now, and
  // the side effect of ending it (an auto-reset event resets, a semaphore counts down).
  virtual bool IsSignalled() const = 0;
  virtual void Acquire() {}

  // Under the dispatcher lock.
  void AddWaiter(Waiter* waiter) { waiters_.push_back(waiter); }
  void RemoveWaiter(Waiter* waiter);

 protected:
  // Under the dispatcher lock, after the object became signalled.
  void WakeWaiters();
  std::vector<Waiter*>& waiters() { return waiters_; }

 private:
  ObjectType type_;
  std::vector<Waiter*> waiters_;
};

// Handles name kernel objects for guest code. Values are never reused.
class HandleTable {
 public:
  static HandleTable& Instance();

  Handle Add(std::shared_ptr<KernelObject> object);
  // The object behind a handle, or null for an unknown or closed handle.
  std::shared_ptr<KernelObject> Lookup(Handle handle) const;
  template <typename T>
  std::shared_ptr<T> LookupAs(Handle handle, ObjectType type) const {
    auto object = Lookup(handle);
    return object && object->type() == type ? std::static_pointer_cast<T>(object) : nullptr;
  }
  bool Close(Handle handle);

 private:
  HandleTable() = default;
  mutable std::mutex mutex_;
  std::unordered_map<Handle, std::shared_ptr<KernelObject>> handles_;
  Handle next_ = 0xF8000004;
};

// Closes a handle; false for an unknown one.
bool CloseHandle(Handle handle);

}  // namespace rex::kernel
