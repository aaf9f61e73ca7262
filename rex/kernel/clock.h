// Time as the guest sees it.
#pragma once

#include <cstdint>

namespace rex::kernel {

inline constexpr uint64_t kPerformanceFrequency = 50'000'000;  // counts per second

// Milliseconds since the process started, wrapping at 32 bits.
uint32_t TickCount();
// A monotonic count at kPerformanceFrequency.
uint64_t PerformanceCounter();

}  // namespace rex::kernel
