#include "sdk/sys/memory.h"

#include <cstring>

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

}  // namespace

uint32_t SysMemAllocDefault(uint32_t size, uint32_t /*attributes*/) {
  const uint32_t block = DefaultHeap().Allocate(size);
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
  if (rex::memory::GuestMemory::Instance().AllocationSize(address) == 0) {
    SysSetLastError(kErrorInvalidParameter);
    return 0;
  }
  rex::memory::GuestMemory::Instance().Free(address);
  return 1;
}

uint32_t SysMemSet(uint32_t dest, int32_t value, uint32_t count) { return crt::memset(dest, value, count); }

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysMemAllocDefault);
REX_FUNC(SysMemFreeDefault);
REX_FUNC(SysMemSizeDefault);
REX_FUNC(SysVirtualAlloc);
REX_FUNC(SysVirtualFree);
REX_FUNC(SysMemSet);
