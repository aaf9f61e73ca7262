// Outside data for a fuzzer, placed in guest memory so that its last byte is
// the last byte before an uncommitted page: a read past the data faults at
// once (a guest memory access violation), as AddressSanitizer would catch it
// in host memory.
#pragma once

#include <cstdint>
#include <cstring>

#include "rex/memory/guest_layout.h"
#include "rex/memory/guest_memory.h"

class GuestFence {
 public:
  // Room for `capacity` bytes of data.
  explicit GuestFence(uint32_t capacity) {
    auto& memory = rex::memory::GuestMemory::Instance();
    const uint32_t pages = (capacity + rex::memory::kPageSize - 1) / rex::memory::kPageSize;
    block_ = memory.Allocate(rex::memory::Arena::kHeap, (pages + 1) * rex::memory::kPageSize);
    end_ = block_ + pages * rex::memory::kPageSize;
    memory.Decommit(end_, rex::memory::kPageSize);
  }

  // Copies the data so that it ends at the fence; its guest address.
  uint32_t Place(const uint8_t* data, uint32_t size) const {
    const uint32_t address = end_ - size;
    std::memcpy(rex::memory::GuestBase() + address, data, size);
    return address;
  }

 private:
  uint32_t block_ = 0;
  uint32_t end_ = 0;
};
