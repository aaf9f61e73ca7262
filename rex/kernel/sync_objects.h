// Events and semaphores.
#pragma once

#include <cstdint>

#include "rex/kernel/kernel_object.h"

namespace rex::kernel {

class Event final : public KernelObject {
 public:
  Event(bool manual_reset, bool signalled)
      : KernelObject(ObjectType::kEvent), manual_reset_(manual_reset), signalled_(signalled) {}

  bool IsSignalled() const override { return signalled_; }
  // A wait that ends on an auto-reset event takes its signal.
  void Acquire() override {
    if (!manual_reset_) signalled_ = false;
  }

  // Each returns the previous state. Set releases every waiter of a manual-reset
  // event and one waiter of an auto-reset event.
  bool Set();
  bool Reset();
  // Releases the threads waiting now (all for manual reset, one for auto reset)
  // and leaves the event unsignalled.
  bool Pulse();

 private:
  bool manual_reset_;
  bool signalled_;
};

class Semaphore final : public KernelObject {
 public:
  Semaphore(int32_t count, int32_t maximum) : KernelObject(ObjectType::kSemaphore), count_(count), maximum_(maximum) {}

  bool IsSignalled() const override { return count_ > 0; }
  void Acquire() override { --count_; }

  // Adds to the count; false (and no change) when it would pass the maximum.
  bool Release(int32_t amount, int32_t* previous);

 private:
  int32_t count_;
  int32_t maximum_;
};

// Handle-based operations. A handle of the wrong kind or an unknown one gives
// kInvalidHandle on creation failure, false otherwise.
Handle CreateEvent(bool manual_reset, bool initially_signalled);
bool SetEvent(Handle event);
bool ResetEvent(Handle event);
bool PulseEvent(Handle event);
// Fails (kInvalidHandle) for a negative count, a maximum below 1 or a count above the maximum.
Handle CreateSemaphore(int32_t initial_count, int32_t maximum_count);
bool ReleaseSemaphore(Handle semaphore, int32_t amount, int32_t* previous_count = nullptr);

}  // namespace rex::kernel
