/*
 * Changes the state of events and semaphores and wakes the threads registered on them. The handle
 * functions look the object up, then hold the dispatcher lock around its method, which takes no
 * lock itself. Set and Release leave a signal to be consumed through Acquire, whereas Pulse
 * completes waits itself, because its signal is gone before a woken thread can look.
 */
#include "rex/kernel/sync_objects.h"

#include <vector>

namespace rex::kernel {

bool Event::Set() {
  const bool previous = signalled_;
  signalled_ = true;
  WakeWaiters();
  return previous;
}

bool Event::Reset() {
  const bool previous = signalled_;
  signalled_ = false;
  return previous;
}

bool Event::Pulse() {
  const bool previous = signalled_;
  // Complete the waits that this signal satisfies now, in the order they began.
  std::vector<Waiter*> waiting = waiters();
  for (Waiter* waiter : waiting) {
    // A waiter completed by an earlier pulse can still be registered; counting it again would
    // waste an auto-reset event's single release.
    if (waiter->completed_index >= 0) continue;
    int index = -1;
    bool others_ready = true;
    for (size_t i = 0; i < waiter->objects.size(); ++i) {
      KernelObject* object = waiter->objects[i];
      if (object == this) {
        if (index < 0) index = static_cast<int>(i);
      } else if (!object->IsSignalled()) {
        others_ready = false;
      }
    }
    // Skipped before anything is acquired, so a wait for all objects never takes only some of
    // them.
    if (waiter->wait_all && !others_ready) continue;
    if (waiter->wait_all) {
      for (KernelObject* object : waiter->objects) {
        if (object != this) object->Acquire();
      }
    }
    waiter->completed_index = index;
    waiter->wake.notify_one();
    if (!manual_reset_) break;
  }
  signalled_ = false;
  return previous;
}

bool Semaphore::Release(int32_t amount, int32_t* previous) {
  // Subtracting avoids the overflow of count_ + amount: with a count of 2147483646 and a maximum
  // of 2147483647, an amount of 2 is refused because 2 > 1.
  if (amount <= 0 || amount > maximum_ - count_) return false;
  if (previous != nullptr) *previous = count_;
  count_ += amount;
  WakeWaiters();
  return true;
}

namespace {

template <typename Operation>
bool WithEvent(Handle handle, Operation operation) {
  // The shared pointer keeps the event alive if its handle is closed during the operation.
  auto event = HandleTable::Instance().LookupAs<Event>(handle, ObjectType::kEvent);
  if (!event) return false;
  std::lock_guard lock(DispatcherLock());
  operation(*event);
  return true;
}

}  // namespace

Handle CreateEvent(bool manual_reset, bool initially_signalled) {
  return HandleTable::Instance().Add(std::make_shared<Event>(manual_reset, initially_signalled));
}

bool SetEvent(Handle event) {
  return WithEvent(event, [](Event& e) { e.Set(); });
}
bool ResetEvent(Handle event) {
  return WithEvent(event, [](Event& e) { e.Reset(); });
}
bool PulseEvent(Handle event) {
  return WithEvent(event, [](Event& e) { e.Pulse(); });
}

Handle CreateSemaphore(int32_t initial_count, int32_t maximum_count) {
  if (initial_count < 0 || maximum_count < 1 || initial_count > maximum_count) return kInvalidHandle;
  return HandleTable::Instance().Add(std::make_shared<Semaphore>(initial_count, maximum_count));
}

bool ReleaseSemaphore(Handle semaphore, int32_t amount, int32_t* previous_count) {
  auto object = HandleTable::Instance().LookupAs<Semaphore>(semaphore, ObjectType::kSemaphore);
  if (!object) return false;
  std::lock_guard lock(DispatcherLock());
  return object->Release(amount, previous_count);
}

}  // namespace rex::kernel
