// Guest memory: one 4 GiB reservation in which guest address `a` is the host
// byte at `base + a`. Only committed pages are accessible; touching any other
// guest address faults with a message naming the guest address.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "rex/memory/guest_layout.h"

namespace rex::memory {

namespace detail {
// Set once, before any ordinary static initialiser runs.
extern uint8_t* g_guest_base;
}  // namespace detail

inline uint8_t* GuestBase() { return detail::g_guest_base; }

class GuestMemory {
 public:
  static GuestMemory& Instance();

  uint8_t* base() const { return base_; }

  // Makes a page-aligned range readable and writable. Newly committed pages read as zero.
  void Commit(uint32_t address, uint32_t size);
  // Returns a range to the reserved, inaccessible state; its contents are discarded.
  void Decommit(uint32_t address, uint32_t size);
  bool IsCommitted(uint32_t address, uint32_t size) const;

  // Commits and returns a zeroed block of whole pages from an arena, or 0 when
  // the arena has no room. Alignment is a power of two; below a page it is a page.
  uint32_t Allocate(Arena arena, uint32_t size, uint32_t alignment = kPageSize);
  // Releases a block returned by Allocate; any other address is a fatal error.
  void Free(uint32_t address);
  // Size of a block returned by Allocate (rounded to pages), 0 for any other address.
  uint32_t AllocationSize(uint32_t address) const;

  uint32_t ToGuest(const void* host) const;
  bool Contains(const void* host) const;

  GuestMemory(const GuestMemory&) = delete;
  GuestMemory& operator=(const GuestMemory&) = delete;

 private:
  GuestMemory();

  struct ArenaState {
    ArenaRange range;
    std::map<uint32_t, uint32_t> free;  // start -> size, non-adjacent
  };
  ArenaState& StateOf(Arena arena);
  void SetCommitted(uint32_t address, uint32_t size, bool committed);

  uint8_t* base_;
  mutable std::mutex mutex_;
  std::vector<bool> committed_pages_;
  ArenaState arenas_[3];
  std::map<uint32_t, uint32_t> allocations_;  // start -> size
};

}  // namespace rex::memory
