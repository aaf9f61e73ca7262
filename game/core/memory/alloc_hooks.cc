#include "game/core/memory/alloc_hooks.h"

#include <array>

#include "game/core/memory/mem_heap.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/memory.h"
#include "sdk/sys/threads.h"

namespace {

// Alignments by the attribute word's code (bits 24-27). The libraries send
// only codes 0 and 4 with requests for the game's heap; the codes that have no
// entry of their own take 16 bytes, the largest alignment of the table.
constexpr std::array<uint32_t, 16> kAlignmentByCode{4, 4, 8, 4, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};

bool BelongsToGameHeap(uint32_t attributes) { return (attributes & kMemAttributeRoutingMask) == kMemAttributeGameHeap; }

class MemLockScope {
 public:
  MemLockScope() { RtlEnterCriticalSection(gMemLock.address()); }
  ~MemLockScope() { RtlLeaveCriticalSection(gMemLock.address()); }
  MemLockScope(const MemLockScope&) = delete;
  MemLockScope& operator=(const MemLockScope&) = delete;
};

}  // namespace

uint32_t MemAllocHook(uint32_t size, uint32_t attributes) {
  MemLockScope lock;
  if (!BelongsToGameHeap(attributes)) {
    return sdk::sys::SysMemAllocDefault(size, attributes);
  }
  const uint32_t size_at_least_4 = size < 4 ? 4 : size;
  const uint32_t alignment = kAlignmentByCode[(attributes >> 24) & 15];
  const uint32_t pointer = MemHeapAlloc(gGlobalHeap.address(), size_at_least_4, alignment);
  if ((attributes & kMemAttributeZeroFill) != 0 && pointer != 0) sdk::crt::memset(pointer, 0, size_at_least_4);
  return pointer;
}

void MemFreeHook(uint32_t pointer, uint32_t attributes) {
  if (pointer == 0) return;
  MemLockScope lock;
  if (BelongsToGameHeap(attributes)) {
    MemHeapFree(pointer);
  } else {
    sdk::sys::SysMemFreeDefault(pointer, attributes);
  }
}

uint32_t MemSizeHook(uint32_t pointer, uint32_t attributes) {
  MemLockScope lock;
  if (BelongsToGameHeap(attributes)) return MemBlockRequestedSize(pointer);
  return sdk::sys::SysMemSizeDefault(pointer, attributes);
}

REX_FUNC(MemAllocHook);
REX_FUNC(MemFreeHook);
REX_FUNC(MemSizeHook);
