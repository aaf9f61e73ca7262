// Atomic read-modify-write of big-endian 32-bit words in guest memory, for the
// reference counts and flag words that several guest threads change at once.
#pragma once

#include <atomic>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

namespace rex {

// Stores `value` and returns the word's previous value.
inline uint32_t GuestAtomicExchange(uint32_t address, uint32_t value) {
  std::atomic_ref<uint32_t> word(*GuestPtr<uint32_t>(address));
  return ByteSwap(word.exchange(ByteSwap(value)));
}

// Adds `delta` and returns the word's new value.
inline int32_t GuestAtomicAdd(uint32_t address, int32_t delta) {
  std::atomic_ref<uint32_t> word(*GuestPtr<uint32_t>(address));
  uint32_t stored = word.load();
  uint32_t updated;
  do {
    updated = ByteSwap(static_cast<uint32_t>(static_cast<int32_t>(ByteSwap(stored)) + delta));
  } while (!word.compare_exchange_weak(stored, updated));
  return static_cast<int32_t>(ByteSwap(updated));
}

}  // namespace rex
