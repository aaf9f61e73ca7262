/*
 * Hands out guest memory first-fit from one block, which is taken from the arena when the first
 * allocation asks for it. Two ordered maps divide that block: a range is in free_ or in used_, and
 * both change under mutex_ together with bytes_in_use_. The Locked methods expect the caller to
 * hold the mutex already, which lets Reallocate combine them although std::mutex cannot be locked
 * twice by one thread.
 */
#include "sdk/crt/heap.h"

#include <cstring>
#include <iterator>

#include "rex/base/fatal.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"

namespace sdk::crt {
namespace {

constexpr uint32_t kCrtHeapCapacity = 0x4000'0000;

// The sum is 64-bit so that a huge size cannot wrap to a small one: 0xFFFFFFFF becomes
// 0x100000000, which no free range can hold. 17 gives 32, and 0 gives 16.
uint64_t RoundUp(uint64_t size) {
  const uint64_t rounded = (size + GuestHeap::kAlignment - 1) & ~uint64_t{GuestHeap::kAlignment - 1};
  return rounded == 0 ? GuestHeap::kAlignment : rounded;
}

}  // namespace

GuestHeap::GuestHeap(rex::memory::Arena arena, uint32_t capacity) : arena_(arena), capacity_(capacity) {}

GuestHeap::~GuestHeap() {
  if (base_ != 0) rex::memory::GuestMemory::Instance().Free(base_);
}

void GuestHeap::EnsureBlock() {
  if (base_ != 0) return;
  base_ = rex::memory::GuestMemory::Instance().Allocate(arena_, capacity_);
  if (base_ == 0) rex::Fatal("the C runtime heap cannot take 0x{:X} bytes of guest memory", capacity_);
  free_.emplace(base_, capacity_);
}

uint32_t GuestHeap::Allocate(uint32_t size) {
  std::lock_guard lock(mutex_);
  return AllocateLocked(size);
}

uint32_t GuestHeap::AllocateLocked(uint32_t size) {
  EnsureBlock();
  const uint64_t length = RoundUp(size);
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < length) continue;
    const uint32_t start = it->first;
    // Narrowing length is lossless here, because it is no larger than the 32-bit range size just
    // tested.
    const uint32_t rest = it->second - static_cast<uint32_t>(length);
    free_.erase(it);
    if (rest != 0) free_.emplace(start + static_cast<uint32_t>(length), rest);
    used_.emplace(start, static_cast<uint32_t>(length));
    bytes_in_use_ += static_cast<uint32_t>(length);
    return start;
  }
  return 0;
}

void GuestHeap::Free(uint32_t address) {
  if (address == 0) return;
  std::lock_guard lock(mutex_);
  FreeLocked(address);
}

void GuestHeap::FreeLocked(uint32_t address) {
  auto used = used_.find(address);
  if (used == used_.end()) rex::Fatal("C runtime free of 0x{:08X}, which is no allocated block", address);
  uint32_t start = address;
  uint32_t span = used->second;
  bytes_in_use_ -= span;
  used_.erase(used);
  // Merging with both neighbours keeps free_ coalesced. Freeing 0x20 bytes at 0x1010 between free
  // ranges 0x1000+0x10 and 0x1030+0x10 leaves one range, 0x1000+0x40.
  auto next = free_.lower_bound(address);
  if (next != free_.end() && next->first == start + span) {
    span += next->second;
    next = free_.erase(next);
  }
  if (next != free_.begin()) {
    auto previous = std::prev(next);
    if (previous->first + previous->second == start) {
      start = previous->first;
      span += previous->second;
      free_.erase(previous);
    }
  }
  free_.emplace(start, span);
}

uint32_t GuestHeap::Reallocate(uint32_t address, uint32_t size) {
  if (address == 0) return Allocate(size);
  std::lock_guard lock(mutex_);
  auto used = used_.find(address);
  if (used == used_.end()) rex::Fatal("C runtime realloc of 0x{:08X}, which is no allocated block", address);
  const uint32_t old_size = used->second;
  // A shrink keeps the whole block: 64 bytes cut to 20 still count as 64 in SizeOf and
  // bytes_in_use.
  if (RoundUp(size) <= old_size) return address;
  // Both blocks exist until the copy is done, so growing needs a separate free range for the full
  // new size.
  const uint32_t moved = AllocateLocked(size);
  if (moved == 0) return 0;
  std::memcpy(rex::GuestPtr(moved), rex::GuestPtr(address), old_size);
  FreeLocked(address);
  return moved;
}

uint32_t GuestHeap::SizeOf(uint32_t address) const {
  std::lock_guard lock(mutex_);
  auto used = used_.find(address);
  return used == used_.end() ? 0 : used->second;
}

uint32_t GuestHeap::bytes_in_use() const {
  std::lock_guard lock(mutex_);
  return bytes_in_use_;
}

GuestHeap& CrtHeap() {
  // Never destroyed: guest threads (the media servers among them) may still use
  // their blocks while static objects are torn down at exit.
  static GuestHeap* const heap = new GuestHeap(rex::memory::Arena::kHeap, kCrtHeapCapacity);
  return *heap;
}

}  // namespace sdk::crt
