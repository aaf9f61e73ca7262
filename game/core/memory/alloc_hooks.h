// The allocation hooks through which the platform libraries allocate: ordinary
// memory of class 2 goes to the game's global heap, everything else (physical
// memory, the other classes) to the libraries' own default routines. All three
// hooks are serialised by gMemLock, always taken before a heap's own lock.
#pragma once

#include <cstddef>
#include <cstdint>

// Attribute bits the hooks read.
inline constexpr uint32_t kMemAttributePhysical = 0x80000000;
inline constexpr uint32_t kMemAttributeZeroFill = 0x40000000;
inline constexpr uint32_t kMemAttributeRoutingMask = 0xB0000000;
inline constexpr uint32_t kMemAttributeGameHeap = 0x20000000;  // class 2, not physical

uint32_t MemAllocHook(uint32_t size, uint32_t attributes);
void MemFreeHook(uint32_t pointer, uint32_t attributes);
uint32_t MemSizeHook(uint32_t pointer, uint32_t attributes);
