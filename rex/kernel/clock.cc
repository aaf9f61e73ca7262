#include "rex/kernel/clock.h"

#include <chrono>

namespace rex::kernel {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point Start() {
  static const Clock::time_point start = Clock::now();
  return start;
}

// Taken with the first static initialisers, so the clocks count from process start.
const Clock::time_point g_start_at_load = Start();

}  // namespace

uint32_t TickCount() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start());
  return static_cast<uint32_t>(elapsed.count());
}

uint64_t PerformanceCounter() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - Start());
  return static_cast<uint64_t>(elapsed.count()) / (1'000'000'000 / kPerformanceFrequency);
}

}  // namespace rex::kernel
