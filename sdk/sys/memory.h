// Memory services for guest code: the default allocator behind the SDK's
// allocation hooks, virtual allocation and the memory fill.
#pragma once

#include <cstdint>

namespace sdk::sys {

// A zeroed block of at least `size` bytes from the wrappers' own heap (every
// attribute value is served the same way), or 0 when there is no room.
uint32_t SysMemAllocDefault(uint32_t size, uint32_t attributes);
void SysMemFreeDefault(uint32_t address, uint32_t attributes);
// The usable size of a block from SysMemAllocDefault, 0 for any other address.
uint32_t SysMemSizeDefault(uint32_t address, uint32_t attributes);
// A committed, zeroed block of whole pages (64 KiB aligned), or 0.
uint32_t SysVirtualAlloc(uint32_t address, uint32_t size, uint32_t type, uint32_t protect);
uint32_t SysVirtualFree(uint32_t address, uint32_t size, uint32_t type);
uint32_t SysMemSet(uint32_t dest, int32_t value, uint32_t count);
// Physical memory: a committed, zeroed block of whole pages from the physical
// range, aligned to `alignment` (a power of two; at least a page), or 0 when
// there is no room. Every guest address is reachable by every caller here, so
// the highest-address limit of the console has nothing to restrict.
uint32_t SysAllocPhysicalMemory(uint32_t size, uint32_t maximum_address, uint32_t alignment, uint32_t protect);
// Frees a block from SysAllocPhysicalMemory; any other address is refused with invalid parameter.
void SysFreePhysicalMemory(uint32_t address);

}  // namespace sdk::sys
