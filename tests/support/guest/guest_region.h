// A block of committed guest memory for the length of a test.
#pragma once

#include <cstdint>

#include "rex/memory/guest_memory.h"

namespace qvr1::testing {

class GuestRegion {
 public:
  explicit GuestRegion(uint32_t size, uint32_t alignment = rex::memory::kPageSize)
      : address_(rex::memory::GuestMemory::Instance().Allocate(rex::memory::Arena::kHeap, size, alignment)) {}
  ~GuestRegion() { rex::memory::GuestMemory::Instance().Free(address_); }
  GuestRegion(const GuestRegion&) = delete;
  GuestRegion& operator=(const GuestRegion&) = delete;

  uint32_t address() const { return address_; }

 private:
  uint32_t address_;
};

}  // namespace qvr1::testing
