// The C runtime's heap: one large block of guest memory carved into
// allocations. Bookkeeping lives on the host side, so a stray guest write can
// never corrupt the free lists.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "rex/memory/guest_layout.h"

namespace sdk::crt {

class GuestHeap {
 public:
  static constexpr uint32_t kAlignment = 16;

  // The block is taken from the arena on the first allocation.
  GuestHeap(rex::memory::Arena arena, uint32_t capacity);
  ~GuestHeap();
  GuestHeap(const GuestHeap&) = delete;
  GuestHeap& operator=(const GuestHeap&) = delete;

  // A 16-byte aligned block of at least `size` bytes (a zero size gives a
  // distinct minimal block), or 0 when the heap has no room.
  uint32_t Allocate(uint32_t size);
  // Releases a block from Allocate; 0 is ignored, any other address is fatal.
  void Free(uint32_t address);
  // Grows or shrinks a block, keeping its contents; 0 (and the old block kept) when there is no room.
  uint32_t Reallocate(uint32_t address, uint32_t size);
  // The usable size of a block from Allocate, 0 for any other address.
  uint32_t SizeOf(uint32_t address) const;

  uint32_t capacity() const { return capacity_; }
  uint32_t bytes_in_use() const;

 private:
  void EnsureBlock();
  uint32_t AllocateLocked(uint32_t size);
  void FreeLocked(uint32_t address);

  rex::memory::Arena arena_;
  uint32_t capacity_;
  uint32_t base_ = 0;
  mutable std::mutex mutex_;
  std::map<uint32_t, uint32_t> free_;  // start -> size, coalesced
  std::map<uint32_t, uint32_t> used_;  // start -> size
  uint32_t bytes_in_use_ = 0;
};

// The heap behind malloc and free: 1 GiB of guest memory, enough for the
// game's 64 MB system heap, its 0xA400000-byte pool and everything else.
GuestHeap& CrtHeap();

}  // namespace sdk::crt
