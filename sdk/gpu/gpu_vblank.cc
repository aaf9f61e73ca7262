/*
 * Runs a host thread that counts ticks against absolute deadlines, wakes waiters through one mutex
 * and condition variable, then makes the guest callback with that mutex released.
 */
#include "sdk/gpu/gpu_vblank.h"

#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_device_internal.h"

namespace sdk::gpu {
namespace {
constexpr uint32_t kVblankStackBytes = 64 * 1024;
}  // namespace

// Run starts at once, so thread_ is declared last: the members it reads are initialised by then.
GpuVblank::GpuVblank(uint32_t device) : device_(device), thread_([this] { Run(); }) {}

GpuVblank::~GpuVblank() { Stop(); }

void GpuVblank::Stop() {
  // Lets one caller at a time test and join the thread. mutex_ is released before the join because
  // Run needs it to exit.
  std::lock_guard joining(join_mutex_);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

uint64_t GpuVblank::WaitForNext() {
  std::unique_lock lock(mutex_);
  const uint64_t seen = ticks_;
  changed_.wait(lock, [&] { return ticks_ != seen || stopping_; });
  return ticks_;
}

void GpuVblank::Run() {
  rex::GuestThreadScope guest_thread(0, kVblankStackBytes);
  auto next = std::chrono::steady_clock::now() + kVblankPeriod;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (changed_.wait_until(lock, next, [&] { return stopping_; })) return;
      ++ticks_;
    }
    changed_.notify_all();
    // A tick missed (a stalled host) is not made up in a burst.
    next += kVblankPeriod;
    if (const auto now = std::chrono::steady_clock::now(); next < now) next = now + kVblankPeriod;
    const uint32_t callback = DeviceRecord(device_).vblank_callback;
    if (callback != 0) rex::GuestCall(callback);
  }
}

}  // namespace sdk::gpu
