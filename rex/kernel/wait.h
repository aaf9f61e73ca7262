// Waits on kernel objects, sleeps and the yield.
#pragma once

#include <cstdint>
#include <span>

#include "rex/kernel/kernel_object.h"

namespace rex::kernel {

inline constexpr size_t kMaximumWaitObjects = 64;

// Waits until one object (wait_all false: the result is kWaitObject0 + its
// index, the lowest signalled one) or all objects together are signalled, or
// until the time-out in milliseconds passes (kWaitTimeout; kInfinite waits
// forever, 0 only tests). Ending the wait acquires the objects that ended it.
// kWaitFailed for no objects or more than kMaximumWaitObjects.
uint32_t WaitForObjects(std::span<KernelObject* const> objects, bool wait_all, uint32_t timeout_ms);

// The same by handle; kWaitFailed when a handle is unknown.
uint32_t WaitForSingle(Handle handle, uint32_t timeout_ms);
uint32_t WaitForMultiple(std::span<const Handle> handles, bool wait_all, uint32_t timeout_ms);

void Sleep(uint32_t milliseconds);
void Yield();

}  // namespace rex::kernel
