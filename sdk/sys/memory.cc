/*
 * Serves guest memory requests from two sources: a private heap for small default blocks and the
 * shared guest memory for virtual and physical ones. Bad arguments set the last error to invalid
 * parameter. Physical blocks are also entered in a locked set, which decides later what the
 * physical free accepts.
 */
#include "sdk/sys/memory.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "rex/cpu/registration.h"
#include "rex/memory/guest_memory.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/heap.h"
#include "sdk/sys/last_error.h"

namespace sdk::sys {
namespace {

constexpr uint32_t kDefaultHeapCapacity = 0x1000'0000;
constexpr uint32_t kVirtualAlignment = 0x10000;

crt::GuestHeap& DefaultHeap() {
  static crt::GuestHeap heap(rex::memory::Arena::kPhysical, kDefaultHeapCapacity);
  return heap;
}

// The blocks handed out by SysAllocPhysicalMemory, so that only those are freed by it.
class PhysicalBlockSet {
 public:
  // The lock covers one set operation, so threads may allocate and free at the same time.
  void Add(uint32_t block) {
    std::lock_guard lock(mutex_);
    blocks_.insert(block);
  }
  // Looks up and erases in one step: of two threads freeing the same block, only one gets true.
  bool Remove(uint32_t block) {
    std::lock_guard lock(mutex_);
    return blocks_.erase(block) != 0;
  }

 private:
  std::mutex mutex_;
  std::unordered_set<uint32_t> blocks_;
};

PhysicalBlockSet& PhysicalBlocks() {
  static PhysicalBlockSet* const blocks = new PhysicalBlockSet();  // used by guest threads until the end
  return *blocks;
}

}  // namespace

uint32_t SysMemAllocDefault(uint32_t size, uint32_t /*attributes*/) {
  const uint32_t block = DefaultHeap().Allocate(size);
  // Clears the block's whole usable size, which may exceed the request, so a caller that relies on
  // SysMemSizeDefault also finds zeros at the end.
  if (block != 0) std::memset(rex::GuestPtr(block), 0, DefaultHeap().SizeOf(block));
  return block;
}

void SysMemFreeDefault(uint32_t address, uint32_t /*attributes*/) { DefaultHeap().Free(address); }

uint32_t SysMemSizeDefault(uint32_t address, uint32_t /*attributes*/) { return DefaultHeap().SizeOf(address); }

uint32_t SysVirtualAlloc(uint32_t address, uint32_t size, uint32_t /*type*/, uint32_t /*protect*/) {
  if (address != 0 || size == 0) {  // placing a block at a chosen address is not offered
    SysSetLastError(kErrorInvalidParameter);
    return 0;
  }
  return rex::memory::GuestMemory::Instance().Allocate(rex::memory::Arena::kHeap, size, kVirtualAlignment);
}

uint32_t SysVirtualFree(uint32_t address, uint32_t /*size*/, uint32_t /*type*/) {
  // A size of 0 means that no allocation is known at this address, so nothing is freed.
  if (rex::memory::GuestMemory::Instance().AllocationSize(address) == 0) {
    SysSetLastError(kErrorInvalidParameter);
    return 0;
  }
  rex::memory::GuestMemory::Instance().Free(address);
  return 1;
}

uint32_t SysMemSet(uint32_t dest, int32_t value, uint32_t count) { return crt::memset(dest, value, count); }

uint32_t SysAllocPhysicalMemory(uint32_t size, uint32_t /*maximum_address*/, uint32_t alignment, uint32_t /*protect*/) {
  // A power of two shares no bit with its predecessor: 0x1000 & 0x0FFF is 0, but 0x3000 & 0x2FFF
  // is 0x2000 and is refused. Alignment 0 passes too and becomes 1 below.
  if (size == 0 || (alignment & (alignment - 1)) != 0) {
    SysSetLastError(kErrorInvalidParameter);
    return 0;
  }
  const uint32_t block =
      rex::memory::GuestMemory::Instance().Allocate(rex::memory::Arena::kPhysical, size, std::max(alignment, 1u));
  if (block != 0) PhysicalBlocks().Add(block);
  return block;
}

void SysFreePhysicalMemory(uint32_t address) {
  // The entry must go before the memory does. Once freed, the address may be handed to another
  // thread, and a late removal would erase that thread's new entry.
  if (!PhysicalBlocks().Remove(address)) {
    SysSetLastError(kErrorInvalidParameter);
    return;
  }
  rex::memory::GuestMemory::Instance().Free(address);
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysMemAllocDefault);
REX_FUNC(SysMemFreeDefault);
REX_FUNC(SysMemSizeDefault);
REX_FUNC(SysVirtualAlloc);
REX_FUNC(SysVirtualFree);
REX_FUNC(SysAllocPhysicalMemory);
REX_FUNC(SysFreePhysicalMemory);
REX_FUNC(SysMemSet);
