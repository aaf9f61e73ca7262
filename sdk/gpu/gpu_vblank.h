// The console's vertical blank for one device: a host thread that ticks at
// 60 Hz, calls the device's vertical-blank callback (when one is installed) as
// a guest call on each tick, and lets presents wait for the next tick.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace sdk::gpu {

inline constexpr std::chrono::nanoseconds kVblankPeriod{1'000'000'000 / 60};

class GpuVblank {
 public:
  explicit GpuVblank(uint32_t device);
  ~GpuVblank();  // stops the ticks; no callback runs afterwards
  GpuVblank(const GpuVblank&) = delete;
  GpuVblank& operator=(const GpuVblank&) = delete;

  // Blocks until the next tick (or the stop); returns the number of ticks so far.
  uint64_t WaitForNext();
  // Ends the ticks: no callback runs once this returns, and waits no longer block. Any thread.
  void Stop();

 private:
  void Run();

  uint32_t device_;
  std::mutex join_mutex_;  // held while the thread is joined
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t ticks_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace sdk::gpu
