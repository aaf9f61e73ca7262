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

constexpr uint32_t kControlOffset = offsetof(MemHeap, class_bitmap);
constexpr uint32_t kAllocationHeaderSize = sizeof(MemAllocationHeader);
constexpr uint32_t kBlockHeaderSize = sizeof(MemFreeNode);
constexpr uint32_t kMinimumBlock = 32;

// The leading zeros of a word known not to be 0: a bit scan alone, where
// std::countl_zero also tests for 0 on hosts without a leading-zero count.
uint32_t LeadingZeros(uint32_t nonzero) { return static_cast<uint32_t>(__builtin_clz(nonzero)); }

// Every size given is at least kMinimumBlock.
uint32_t ClassOf(uint32_t size) { return 31 - LeadingZeros(size); }
uint32_t ListOf(uint32_t size, uint32_t size_class) { return (size >> (size_class - 5)) - 32; }
constexpr uint32_t Bit(uint32_t index) { return 0x80000000u >> index; }

bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// The free list (size class and list) a block size belongs to.
struct ListIndex {
  explicit ListIndex(uint32_t size) : size_class(ClassOf(size)), list(ListOf(size, size_class)) {}
  ListIndex(uint32_t c, uint32_t s) : size_class(c), list(s) {}
  uint32_t size_class;
  uint32_t list;
};

// One operation's view of a heap and its blocks. The host address of guest
// memory is read once: a store into a block may alias the global it comes
// from, so reaching every block through that global would reload it after
// each store. The steps of an allocation and a release are inlined into the
// operation, where the view lives in registers; called apart, a store could
// alias the view itself and force the same reloads.
class HeapView {
 public:
  explicit HeapView(uint32_t heap_address)
      : guest_(rex::memory::GuestBase()),
        address_(heap_address),
        heap_(*reinterpret_cast<MemHeap*>(guest_ + heap_address)) {}
  static HeapView OfControl(uint32_t control) { return HeapView(control - kControlOffset); }

  MemHeap& heap() const { return heap_; }
  MemFreeNode& Node(uint32_t address) const { return *reinterpret_cast<MemFreeNode*>(guest_ + address); }

  uint32_t ListHead(ListIndex index) const {
    return address_ + offsetof(MemHeap, classes) + index.size_class * sizeof(MemSizeClass) +
           offsetof(MemSizeClass, lists) + index.list * sizeof(MemFreeNode);
  }

  // Enters the heap's lock and returns the calling thread's id, which the
  // leave takes again rather than reading it anew.
  uint32_t Lock() const {
    const uint32_t me = rex::kernel::CurrentOwnerBits();
    rex::kernel::EnterCriticalSection(rex::kernel::CriticalSectionAt(address_ + offsetof(MemHeap, lock)), me);
    return me;
  }
  void Unlock(uint32_t me) const { rex::kernel::LeaveCriticalSection(heap_.lock, me); }

  // Puts a free block of a known size at the front of its list and marks it as
  // the free predecessor of the block after it. No word of the block is read,
  // so the writes into blocks far apart overlap.
  [[gnu::always_inline]] void Link(uint32_t block, uint32_t size) const {
    const ListIndex index(size);
    MemSizeClass& size_class = heap_.classes[index.size_class];
    size_class.list_bitmap |= Bit(index.list);
    heap_.class_bitmap |= Bit(index.size_class);
    const uint32_t head_address = ListHead(index);
    MemFreeNode& head = size_class.lists[index.list];
    const uint32_t first = head.next;
    MemFreeNode& node = Node(block);
    node.next = first;
    node.previous = head_address;
    head.next = block;
    Node(first).previous = block;
    Node(block + size).previous_physical = block;
  }

  // Takes a block out of its list and links it to itself. The next block's
  // predecessor word is left to the caller, who may write it anyway.
  [[gnu::always_inline]] void Unlink(uint32_t block, ListIndex index) const {
    MemFreeNode& node = Node(block);
    const uint32_t next = node.next;
    const uint32_t previous = node.previous;
    // The block is the only member of its list exactly when both its links
    // point at the list's head; testing that reads no other block.
    if (next == previous) {
      MemSizeClass& size_class = heap_.classes[index.size_class];
      size_class.list_bitmap &= ~Bit(index.list);
      if (size_class.list_bitmap.raw() == 0) heap_.class_bitmap &= ~Bit(index.size_class);
    }
    Node(next).previous = previous;
    Node(previous).next = next;
    node.next = block;
    node.previous = block;
  }

  void Remove(uint32_t block, ListIndex index, uint32_t size) const {
    Unlink(block, index);
    Node(block + size).previous_physical = 0;
  }

  // Rounds size_in_out up to the size handed out and returns the first block of
  // the first list whose every block is at least that large, or 0; the block
  // stays listed.
  [[gnu::always_inline]] uint32_t FirstFit(uint32_t& size_in_out, ListIndex& found) const {
    const uint32_t size = size_in_out < kMinimumBlock ? kMinimumBlock : (size_in_out + 15) & ~15u;
    size_in_out = size;
    if (size > kMemHeapBlockLimit) return 0;
    const uint32_t granule = 1u << (ClassOf(size) - 5);
    const uint32_t rounded = size + granule - 1;
    size_in_out = rounded & ~(granule - 1);
    const ListIndex wanted(rounded);
    const uint32_t lists = heap_.classes[wanted.size_class].list_bitmap & (0xFFFFFFFFu >> wanted.list);
    if (lists != 0) {
      found = ListIndex(wanted.size_class, LeadingZeros(lists));
    } else {
      const uint32_t classes =
          wanted.size_class == 31 ? 0 : heap_.class_bitmap & (0xFFFFFFFFu >> (wanted.size_class + 1));
      if (classes == 0) return 0;
      // A class whose bit is set has a non-empty list.
      const uint32_t c = LeadingZeros(classes);
      found = ListIndex(c, LeadingZeros(heap_.classes[c].list_bitmap));
    }
    return heap_.classes[found.size_class].lists[found.list].next;
  }

  // Takes a block for `size` payload bytes, split when the rest makes a block
  // of its own; returns the payload (0 when nothing fits) and the block size.
  [[gnu::always_inline]] uint32_t AllocBlock(uint32_t size, uint32_t& block_size) const {
    uint32_t want = size + kBlockHeaderSize;
    ListIndex index(0, 0);
    const uint32_t block = FirstFit(want, index);
    if (block == 0) return 0;
    MemFreeNode& node = Node(block);
    block_size = node.size;
    Unlink(block, index);
    const uint32_t rest = block_size - want;
    if (rest >= kMinimumBlock) {
      // The rest's link into its list writes the next block's predecessor word.
      node.size = want;
      block_size = want;
      MemFreeNode& rest_node = Node(block + want);
      rest_node.previous_physical = 0;
      rest_node.size = rest;
      Link(block + want, rest);
    } else {
      Node(block + block_size).previous_physical = 0;
    }
    return block + kBlockHeaderSize;
  }

  [[gnu::always_inline]] void ReleaseBlock(uint32_t payload) const {
    uint32_t block = payload - kBlockHeaderSize;
    uint32_t size = Node(block).size;
    const uint32_t predecessor = Node(block).previous_physical;
    if (predecessor != 0) {
      const uint32_t predecessor_size = Node(predecessor).size;
      Remove(predecessor, ListIndex(predecessor_size), predecessor_size);
      block = predecessor;
      size += predecessor_size;
      Node(block).size = size;
    }
    const uint32_t next = block + size;
    MemFreeNode& next_node = Node(next);
    if (next_node.previous != next) {
      // The merged block's link writes the predecessor word after `next`.
      const uint32_t next_size = next_node.size;
      Unlink(next, ListIndex(next_size));
      size += next_size;
      Node(block).size = size;
    }
    Link(block, size);
  }

  // The allocation proper; the caller holds the heap's lock.
  [[gnu::always_inline]] uint32_t Allocate(uint32_t size, uint32_t need, uint32_t alignment) const {
    const uint32_t in_use = heap_.bytes_in_use;
    if (uint64_t{heap_.size} < uint64_t{in_use} + need) return 0;
    uint32_t block_size = 0;
    const uint32_t payload = AllocBlock(need, block_size);
    if (payload == 0) return 0;
    const uint32_t pointer = (payload + alignment - 1 + kAllocationHeaderSize) & ~(alignment - 1);
    auto& header = *reinterpret_cast<MemAllocationHeader*>(guest_ + pointer - kAllocationHeaderSize);
    header.zero[0] = 0;
    header.zero[1] = 0;
    header.heap = address_;
    header.payload = payload;
    header.block_size = block_size;
    header.requested_size = size;
    heap_.allocation_count += 1;
    heap_.bytes_in_use = in_use + block_size;
    return pointer;
  }

 private:
  uint8_t* const guest_;
  const uint32_t address_;
  MemHeap& heap_;
};

// The block size a request needs (its size rounded to the alignment, the slack
// for aligning and the allocation header), or 0 for a request the heap refuses
// before taking its lock: size 0, a bad alignment, or size arithmetic that
// would leave 32 bits.
[[gnu::noinline]] uint32_t RefuseAlignment(uint32_t alignment) {
  rex::log::Cpu().error("MemHeapAlloc: alignment {} is not a power of two", alignment);
  return 0;
}

[[gnu::always_inline]] inline uint32_t NeedOf(uint32_t size, uint32_t alignment) {
  if (size == 0) return 0;
  if (!IsPowerOfTwo(alignment)) [[unlikely]]
    return RefuseAlignment(alignment);
  const uint64_t need = ((uint64_t{size} + alignment - 1) | (alignment - 1)) + kAllocationHeaderSize;
  if (need + kBlockHeaderSize > UINT32_MAX) return 0;
  return static_cast<uint32_t>(need);
}

void FillWithPattern(uint32_t pointer, uint32_t size, uint32_t alignment) {
  const uint32_t words = (((size + alignment - 1) & ~(alignment - 1)) / 4) & 0x3FFFFFFF;
  const uint32_t pattern = *gMemFillPattern;
  for (uint32_t i = 0; i < words; ++i) rex::Store<uint32_t>(pointer + i * 4, pattern);
}

}  // namespace

uint32_t CountLeadingZeros(uint32_t value) { return static_cast<uint32_t>(std::countl_zero(value)); }

void MemHeapListInit(uint32_t node) {
  MemFreeNode* head = rex::GuestPtr<MemFreeNode>(node);
  head->previous_physical = 0;
  head->next = node;
  head->previous = node;
  head->size = 0;
}

void MemHeapInitBins(uint32_t control) {
  const HeapView view = HeapView::OfControl(control);
  view.heap().class_bitmap = 0;
  for (uint32_t c = 0; c < 32; ++c) {
    view.heap().classes[c].list_bitmap = 0;
    for (uint32_t s = 0; s < 32; ++s) MemHeapListInit(view.ListHead(ListIndex(c, s)));
  }
}

void MemHeapInsertFree(uint32_t control, uint32_t block) {
  const HeapView view = HeapView::OfControl(control);
  view.Link(block, view.Node(block).size);
}

uint32_t MemHeapRemoveFree(uint32_t control, uint32_t size_class, uint32_t list, uint32_t block) {
  const HeapView view = HeapView::OfControl(control);
  view.Remove(block, ListIndex(size_class, list), view.Node(block).size);
  return block;
}

void MemHeapAddRegion(uint32_t control, uint32_t base, uint32_t size) {
  const uint32_t pad = (0u - base) & 15;
  if (size < pad + kBlockHeaderSize || size - pad - kBlockHeaderSize < kMinimumBlock) return;
  uint32_t free_size = size - pad - kBlockHeaderSize;
  if (free_size > kMemHeapBlockLimit) free_size = kMemHeapBlockLimit;
  const uint32_t start = base + pad;
  MemHeapListInit(start + free_size);  // the end marker, never free
  MemHeapListInit(start);
  rex::GuestPtr<MemFreeNode>(start)->size = free_size;
  MemHeapInsertFree(control, start);
}

uint32_t MemHeapFindFree(uint32_t control, uint32_t& size_in_out) {
  const HeapView view = HeapView::OfControl(control);
  ListIndex index(0, 0);
  const uint32_t block = view.FirstFit(size_in_out, index);
  if (block == 0) return 0;
  view.Remove(block, index, view.Node(block).size);
  return block;
}

uint32_t MemHeapAllocBlock(uint32_t control, uint32_t size) {
  uint32_t block_size = 0;
  return HeapView::OfControl(control).AllocBlock(size, block_size);
}

void MemHeapReleaseBlock(uint32_t control, uint32_t payload) {
  if (payload != 0) HeapView::OfControl(control).ReleaseBlock(payload);
}

void MemHeapLock(uint32_t heap) { rex::kernel::EnterCriticalSection(heap + offsetof(MemHeap, lock)); }
void MemHeapUnlock(uint32_t heap) { rex::kernel::LeaveCriticalSection(heap + offsetof(MemHeap, lock)); }

uint32_t MemHeapAllocAligned(uint32_t heap, uint32_t size, uint32_t alignment) {
  const uint32_t need = NeedOf(size, alignment);
  if (need == 0) return 0;
  const HeapView view(heap);
  const uint32_t me = view.Lock();
  const uint32_t pointer = view.Allocate(size, need, alignment);
  view.Unlock(me);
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
  const HeapView view(heap);
  const uint32_t me = view.Lock();
  const uint32_t result = need == 0 ? 0 : view.Allocate(size, need, alignment);
  if (result != 0 && *gMemDebugFill != 0) FillWithPattern(result, size, alignment);
  if (result == 0 && size != 0) MemHeapCallOutOfMemory(heap);
  view.Unlock(me);
  return result;
}

void MemHeapFree(uint32_t pointer) {
  if (pointer == 0) return;
  // The allocation header belongs to the caller's block, which nothing else
  // changes while it is allocated: it is read before the lock, and the line of
  // the next block's header, which the merge reads, is fetched meanwhile.
  const auto& header = *rex::GuestPtr<MemAllocationHeader>(pointer - kAllocationHeaderSize);
  const uint32_t payload = header.payload;
  const uint32_t block_size = header.block_size;
  __builtin_prefetch(rex::GuestPtr(payload - kBlockHeaderSize + block_size));
  const HeapView view(header.heap);
  const uint32_t me = view.Lock();
  view.ReleaseBlock(payload);
  view.heap().bytes_in_use -= block_size;
  view.heap().allocation_count -= 1;
  view.Unlock(me);
}

uint32_t MemHeapConstruct(uint32_t heap_address) {
  MemHeap* heap = rex::GuestPtr<MemHeap>(heap_address);
  heap->base = 0;
  heap->size = 0;
  MemHeapInitBins(heap_address + kControlOffset);
  heap->bytes_in_use = 0;
  heap->allocation_count = 0;
  const uint32_t empty_list = heap_address + offsetof(MemHeap, empty_list_next);
  heap->empty_list_next = empty_list;
  heap->empty_list_previous = empty_list;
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
