// The system heap: a two-level segregated-fit allocator over one contiguous
// region of guest memory. Free blocks sit in 32 size classes of 32 lists each;
// two levels of bitmaps find the first list whose every block is large enough
// in constant time, larger blocks are split and freed blocks merge at once
// with their free physical neighbours. Every allocation carries a 24-byte
// header naming its heap, so a block is freed by its pointer alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/kernel/critical_section.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// A free-list node: list heads and every block begin with this shape.
struct MemFreeNode {
  rex::gptr<MemFreeNode> previous_physical;  // +0 the free block physically before, else 0
  rex::gptr<MemFreeNode> next;               // +4 circular list; own address when not listed
  rex::gptr<MemFreeNode> previous;           // +8 likewise
  rex::be<uint32_t> size;                    // +12 block size including this header; 0 for heads
};
REX_CHECK_SIZE(MemFreeNode, 16);

struct MemSizeClass {
  rex::be<uint32_t> list_bitmap;  // bit 0x80000000 >> s while list s is non-empty
  MemFreeNode lists[32];
};
REX_CHECK_SIZE(MemSizeClass, 516);

struct MemHeap {
  rex::be<uint32_t> base;                   // +0
  rex::be<uint32_t> size;                   // +4
  rex::be<uint32_t> class_bitmap;           // +8 bit 0x80000000 >> c while class c has a listed block [control]
  MemSizeClass classes[32];                 // +12
  rex::be<uint32_t> bytes_in_use;           // +16524
  rex::be<uint32_t> allocation_count;       // +16528
  rex::be<uint32_t> empty_list_next;        // +16532 the head of a list that stays empty: it points at itself
  rex::be<uint32_t> empty_list_previous;    // +16536
  uint8_t unused_16540[16];                 // +16540
  rex::be<uint32_t> out_of_memory;          // +16556 guest function called with the heap, 0 = none
  rex::kernel::CriticalSectionRecord lock;  // +16560
};
REX_CHECK_OFFSET(MemHeap, class_bitmap, 8);
REX_CHECK_OFFSET(MemHeap, classes, 12);
REX_CHECK_OFFSET(MemHeap, bytes_in_use, 16524);
REX_CHECK_OFFSET(MemHeap, allocation_count, 16528);
REX_CHECK_OFFSET(MemHeap, empty_list_next, 16532);
REX_CHECK_OFFSET(MemHeap, out_of_memory, 16556);
REX_CHECK_OFFSET(MemHeap, lock, 16560);

// The 24 bytes just before every pointer the heap hands out.
struct MemAllocationHeader {
  rex::be<uint32_t> zero[2];
  rex::be<uint32_t> heap;            // -16
  rex::be<uint32_t> payload;         // -12 the underlying block's header + 16
  rex::be<uint32_t> block_size;      // -8
  rex::be<uint32_t> requested_size;  // -4
};
REX_CHECK_SIZE(MemAllocationHeader, 24);

inline constexpr uint32_t kMemHeapBlockLimit = 0xFC000000;

REX_DECLARE_GLOBAL(MemHeap, gGlobalHeap);
REX_DECLARE_GLOBAL(MemHeap, gGpuHeap);
REX_DECLARE_GLOBAL(rex::kernel::CriticalSectionRecord, gMemLock);
REX_DECLARE_GLOBAL(uint8_t, gMemDebugFill);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMemFillPattern);

uint32_t MemHeapConstruct(uint32_t heap);
void MemHeapCreate(uint32_t heap, uint32_t base, uint32_t size, uint32_t out_of_memory);
uint32_t MemHeapAlloc(uint32_t heap, uint32_t size, uint32_t alignment);
void MemHeapFree(uint32_t pointer);
uint32_t MemAlloc(uint32_t size);
uint32_t MemGpuHeapAlloc(uint32_t size, uint32_t alignment);
uint32_t MemGlobalHeap();
void MemGlobalHeapCreate(uint32_t base, uint32_t size, uint32_t out_of_memory);
void MemGpuHeapCreate(uint32_t base, uint32_t size);
void MemGlobalHeapShutdown();
uint32_t MemBlockRequestedSize(uint32_t pointer);

// The internal steps, on the free-list control (heap + 8).
uint32_t CountLeadingZeros(uint32_t value);
void MemHeapInitBins(uint32_t control);
void MemHeapListInit(uint32_t node);
void MemHeapAddRegion(uint32_t control, uint32_t base, uint32_t size);
void MemHeapInsertFree(uint32_t control, uint32_t block);
uint32_t MemHeapRemoveFree(uint32_t control, uint32_t size_class, uint32_t list, uint32_t block);
// Rounds size_in_out up to the size handed out and takes a block of at least that size, or 0.
uint32_t MemHeapFindFree(uint32_t control, uint32_t& size_in_out);
uint32_t MemHeapAllocBlock(uint32_t control, uint32_t size);
void MemHeapReleaseBlock(uint32_t control, uint32_t payload);
uint32_t MemHeapAllocAligned(uint32_t heap, uint32_t size, uint32_t alignment);
void MemHeapLock(uint32_t heap);
void MemHeapUnlock(uint32_t heap);
void MemHeapCallOutOfMemory(uint32_t heap);
