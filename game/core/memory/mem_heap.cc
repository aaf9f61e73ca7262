#include "game/core/memory/mem_heap.h"

#include <bit>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(MemHeap, gGlobalHeap);
REX_GLOBAL(MemHeap, gGpuHeap);
REX_GLOBAL(rex::kernel::CriticalSectionRecord, gMemLock);
REX_GLOBAL(uint8_t, gMemDebugFill);
REX_GLOBAL(rex::be<uint32_t>, gMemFillPattern);

namespace {

constexpr uint32_t kControlOffset = 8;
constexpr uint32_t kAllocationHeaderSize = sizeof(MemAllocationHeader);
constexpr uint32_t kBlockHeaderSize = sizeof(MemFreeNode);
constexpr uint32_t kMinimumBlock = 32;

MemFreeNode* Node(uint32_t address) { return rex::GuestPtr<MemFreeNode>(address); }
MemHeap* HeapOfControl(uint32_t control) { return rex::GuestPtr<MemHeap>(control - kControlOffset); }

uint32_t ClassOf(uint32_t size) { return 31 - CountLeadingZeros(size); }
uint32_t ListOf(uint32_t size, uint32_t size_class) { return (size >> (size_class - 5)) - 32; }

uint32_t ListHead(uint32_t control, uint32_t size_class, uint32_t list) {
  return control + offsetof(MemHeap, classes) - kControlOffset + size_class * sizeof(MemSizeClass) +
         offsetof(MemSizeClass, lists) + list * sizeof(MemFreeNode);
}

void SelfLink(uint32_t block, uint32_t size) {
  MemFreeNode* node = Node(block);
  node->previous_physical = 0;
  node->next = block;
  node->previous = block;
  node->size = size;
}

bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

uint32_t CountLeadingZeros(uint32_t value) { return static_cast<uint32_t>(std::countl_zero(value)); }

void MemHeapListInit(uint32_t node) {
  MemFreeNode* head = Node(node);
  head->previous_physical = 0;
  head->next = node;
  head->previous = node;
  head->size = 0;
}

void MemHeapInitBins(uint32_t control) {
  MemHeap* heap = HeapOfControl(control);
  heap->class_bitmap = 0;
  for (uint32_t c = 0; c < 32; ++c) {
    heap->classes[c].list_bitmap = 0;
    for (uint32_t s = 0; s < 32; ++s) MemHeapListInit(ListHead(control, c, s));
  }
}

namespace {

// Lists a free block whose size the caller already knows, so that no word of
// the block is read back: the writes into blocks far apart then overlap.
void InsertFreeOfSize(uint32_t control, uint32_t block, uint32_t size) {
  MemHeap* heap = HeapOfControl(control);
  MemFreeNode* node = Node(block);
  const uint32_t c = ClassOf(size);
  const uint32_t s = ListOf(size, c);
  heap->classes[c].list_bitmap |= 0x80000000u >> s;
  heap->class_bitmap |= 0x80000000u >> c;
  const uint32_t head_address = ListHead(control, c, s);
  MemFreeNode* head = Node(head_address);
  const uint32_t first = head->next;
  node->next = first;
  node->previous = head_address;
  head->next = block;
  Node(first)->previous = block;
  rex::Store<uint32_t>(block + size, block);  // the next block's free predecessor
}

// Unlinks a free block from the list its size names.
void RemoveFreeOfSize(uint32_t control, uint32_t block, uint32_t size) {
  const uint32_t c = ClassOf(size);
  MemHeapRemoveFree(control, c, ListOf(size, c), block);
}

}  // namespace

void MemHeapInsertFree(uint32_t control, uint32_t block) { InsertFreeOfSize(control, block, Node(block)->size); }

uint32_t MemHeapRemoveFree(uint32_t control, uint32_t size_class, uint32_t list, uint32_t block) {
  MemHeap* heap = HeapOfControl(control);
  MemFreeNode* node = Node(block);
  const uint32_t next = node->next;
  const uint32_t previous = node->previous;
  // The block is the only member of its list exactly when both its links point
  // at the list's head; testing that reads no other block.
  if (next == previous) {
    MemSizeClass& lists = heap->classes[size_class];
    lists.list_bitmap &= ~(0x80000000u >> list);
    if (lists.list_bitmap == 0) heap->class_bitmap &= ~(0x80000000u >> size_class);
  }
  Node(next)->previous = previous;
  Node(previous)->next = next;
  node->next = block;
  node->previous = block;
  rex::Store<uint32_t>(block + node->size, 0);
  return block;
}

void MemHeapAddRegion(uint32_t control, uint32_t base, uint32_t size) {
  const uint32_t pad = (0u - base) & 15;
  if (size < pad + kBlockHeaderSize || size - pad - kBlockHeaderSize < kMinimumBlock) return;
  uint32_t free_size = size - pad - kBlockHeaderSize;
  if (free_size > kMemHeapBlockLimit) free_size = kMemHeapBlockLimit;
  const uint32_t start = base + pad;
  SelfLink(start + free_size, 0);  // the end marker, never free
  SelfLink(start, free_size);
  MemHeapInsertFree(control, start);
}

uint32_t MemHeapFindFree(uint32_t control, uint32_t& size_in_out) {
  uint32_t size = size_in_out < kMinimumBlock ? kMinimumBlock : (size_in_out + 15) & ~15u;
  size_in_out = size;
  if (size > kMemHeapBlockLimit) return 0;
  const uint32_t granule = 1u << (ClassOf(size) - 5);
  const uint32_t rounded = size + granule - 1;
  size_in_out = rounded & ~(granule - 1);
  const uint32_t wanted_class = ClassOf(rounded);
  const uint32_t wanted_list = ListOf(rounded, wanted_class);

  MemHeap* heap = HeapOfControl(control);
  uint32_t c = wanted_class;
  uint32_t s = 0;
  const uint32_t lists = heap->classes[wanted_class].list_bitmap & (0xFFFFFFFFu >> wanted_list);
  if (lists != 0) {
    s = CountLeadingZeros(lists);
  } else {
    const uint32_t classes = wanted_class == 31 ? 0 : heap->class_bitmap & (0xFFFFFFFFu >> (wanted_class + 1));
    if (classes == 0) return 0;
    c = CountLeadingZeros(classes);
    s = CountLeadingZeros(heap->classes[c].list_bitmap);
  }
  return MemHeapRemoveFree(control, c, s, Node(ListHead(control, c, s))->next);
}

uint32_t MemHeapAllocBlock(uint32_t control, uint32_t size) {
  uint32_t want = size + kBlockHeaderSize;
  const uint32_t block = MemHeapFindFree(control, want);
  if (block == 0) return 0;
  MemFreeNode* node = Node(block);
  const uint32_t rest = node->size - want;
  if (rest >= kMinimumBlock) {
    node->size = want;
    SelfLink(block + want, rest);
    InsertFreeOfSize(control, block + want, rest);
  }
  return block + kBlockHeaderSize;
}

void MemHeapReleaseBlock(uint32_t control, uint32_t payload) {
  if (payload == 0) return;
  uint32_t block = payload - kBlockHeaderSize;
  uint32_t size = Node(block)->size;
  const uint32_t predecessor = Node(block)->previous_physical;
  if (predecessor != 0) {
    const uint32_t predecessor_size = Node(predecessor)->size;
    RemoveFreeOfSize(control, predecessor, predecessor_size);
    block = predecessor;
    size += predecessor_size;
    Node(block)->size = size;
  }
  const uint32_t next = block + size;
  if (Node(next)->previous != next) {
    const uint32_t next_size = Node(next)->size;
    RemoveFreeOfSize(control, next, next_size);
    size += next_size;
    Node(block)->size = size;
  }
  InsertFreeOfSize(control, block, size);
}

void MemHeapLock(uint32_t heap) { RtlEnterCriticalSection(heap + offsetof(MemHeap, lock)); }
void MemHeapUnlock(uint32_t heap) { RtlLeaveCriticalSection(heap + offsetof(MemHeap, lock)); }

namespace {

// The allocation proper; the caller holds the heap's lock.
uint32_t AllocateHoldingLock(uint32_t heap_address, uint32_t size, uint32_t need, uint32_t alignment) {
  MemHeap* heap = rex::GuestPtr<MemHeap>(heap_address);
  if (uint64_t{heap->size} < uint64_t{heap->bytes_in_use} + need) return 0;
  const uint32_t payload = MemHeapAllocBlock(heap_address + kControlOffset, need);
  if (payload == 0) return 0;
  const uint32_t pointer = (payload + alignment - 1 + kAllocationHeaderSize) & ~(alignment - 1);
  const uint32_t block_size = rex::Load<uint32_t>(payload - 4);
  auto* header = rex::GuestPtr<MemAllocationHeader>(pointer - kAllocationHeaderSize);
  header->zero[0] = 0;
  header->zero[1] = 0;
  header->heap = heap_address;
  header->payload = payload;
  header->block_size = block_size;
  header->requested_size = size;
  heap->allocation_count += 1;
  heap->bytes_in_use += block_size;
  return pointer;
}

// The block size a request needs (its size rounded to the alignment, the slack
// for aligning and the allocation header), or 0 for a request the heap refuses
// before taking its lock: size 0, a bad alignment, or size arithmetic that
// would leave 32 bits.
uint32_t NeedOf(uint32_t size, uint32_t alignment) {
  if (size == 0) return 0;
  if (!IsPowerOfTwo(alignment)) {
    rex::log::Cpu().error("MemHeapAlloc: alignment {} is not a power of two", alignment);
    return 0;
  }
  const uint64_t need = ((uint64_t{size} + alignment - 1) | (alignment - 1)) + kAllocationHeaderSize;
  if (need + kBlockHeaderSize > UINT32_MAX) return 0;
  return static_cast<uint32_t>(need);
}

}  // namespace

uint32_t MemHeapAllocAligned(uint32_t heap, uint32_t size, uint32_t alignment) {
  const uint32_t need = NeedOf(size, alignment);
  if (need == 0) return 0;
  MemHeapLock(heap);
  const uint32_t pointer = AllocateHoldingLock(heap, size, need, alignment);
  MemHeapUnlock(heap);
  return pointer;
}

void MemHeapCallOutOfMemory(uint32_t heap) {
  const uint32_t callback = rex::GuestPtr<MemHeap>(heap)->out_of_memory;
  if (callback != 0) rex::GuestCall(callback, heap);
}

// Takes the heap's lock once for the whole operation: the allocation proper
// runs under it without entering it a second time.
uint32_t MemHeapAlloc(uint32_t heap, uint32_t size, uint32_t alignment) {
  const uint32_t need = NeedOf(size, alignment);
  MemHeapLock(heap);
  const uint32_t result = need == 0 ? 0 : AllocateHoldingLock(heap, size, need, alignment);
  if (result != 0 && *gMemDebugFill != 0) {
    const uint32_t words = (((size + alignment - 1) & ~(alignment - 1)) / 4) & 0x3FFFFFFF;
    const uint32_t pattern = *gMemFillPattern;
    for (uint32_t i = 0; i < words; ++i) rex::Store<uint32_t>(result + i * 4, pattern);
  }
  if (result == 0 && size != 0) MemHeapCallOutOfMemory(heap);
  MemHeapUnlock(heap);
  return result;
}

void MemHeapFree(uint32_t pointer) {
  if (pointer == 0) return;
  const auto* header = rex::GuestPtr<MemAllocationHeader>(pointer - kAllocationHeaderSize);
  const uint32_t heap_address = header->heap;
  MemHeapLock(heap_address);
  MemHeapReleaseBlock(heap_address + kControlOffset, header->payload);
  MemHeap* heap = rex::GuestPtr<MemHeap>(heap_address);
  heap->bytes_in_use -= header->block_size;
  heap->allocation_count -= 1;
  MemHeapUnlock(heap_address);
}

uint32_t MemHeapConstruct(uint32_t heap_address) {
  MemHeap* heap = rex::GuestPtr<MemHeap>(heap_address);
  heap->base = 0;
  heap->size = 0;
  MemHeapInitBins(heap_address + kControlOffset);
  heap->bytes_in_use = 0;
  heap->allocation_count = 0;
  const uint32_t reserved = heap_address + offsetof(MemHeap, reserved_next);
  heap->reserved_next = reserved;
  heap->reserved_previous = reserved;
  for (auto& word : heap->reserved_words) word = 0;
  heap->out_of_memory = 0;
  return heap_address;
}

void MemHeapCreate(uint32_t heap_address, uint32_t base, uint32_t size, uint32_t out_of_memory) {
  RtlInitializeCriticalSection(heap_address + offsetof(MemHeap, lock));
  MemHeap* heap = rex::GuestPtr<MemHeap>(heap_address);
  heap->base = base;
  heap->size = size;
  MemHeapAddRegion(heap_address + kControlOffset, base, size);
  heap->out_of_memory = out_of_memory;
  heap->bytes_in_use = 0;
  heap->allocation_count = 0;
}

uint32_t MemAlloc(uint32_t size) { return MemHeapAlloc(gGlobalHeap.address(), size, 16); }
uint32_t MemGpuHeapAlloc(uint32_t size, uint32_t alignment) {
  return MemHeapAlloc(gGpuHeap.address(), size, alignment);
}
uint32_t MemGlobalHeap() { return gGlobalHeap.address(); }

void MemGlobalHeapCreate(uint32_t base, uint32_t size, uint32_t out_of_memory) {
  RtlInitializeCriticalSection(gMemLock.address());
  MemHeapCreate(gGlobalHeap.address(), base, size, out_of_memory);
}

void MemGpuHeapCreate(uint32_t base, uint32_t size) { MemHeapCreate(gGpuHeap.address(), base, size, 0); }

// The heaps live until the process ends.
void MemGlobalHeapShutdown() {}

uint32_t MemBlockRequestedSize(uint32_t pointer) { return rex::Load<uint32_t>(pointer - 4); }

REX_FUNC(MemHeapConstruct);
REX_FUNC(MemHeapCreate);
REX_FUNC(MemHeapAlloc);
REX_FUNC(MemHeapFree);
REX_FUNC(MemAlloc);
REX_FUNC(MemGpuHeapAlloc);
REX_FUNC(MemGlobalHeap);
REX_FUNC(MemGlobalHeapCreate);
REX_FUNC(MemGpuHeapCreate);
REX_FUNC(MemGlobalHeapShutdown);
REX_FUNC(MemBlockRequestedSize);
