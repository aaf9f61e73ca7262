/*
 * Allocations made through the hooks are routed by their attribute word: some are served by the
 * global heap, the others by the SDK's default allocator. Size and free calls get the attributes
 * again, so they can reach the allocator that served the block. The fixture builds a fresh global
 * heap over a guest region for each test, and that heap's counters show which route a call took.
 */
#include <gtest/gtest.h>

#include "game/core/memory/alloc_hooks.h"
#include "game/core/memory/mem_heap.h"
#include "rex/kernel/critical_section.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/memory.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {

class AllocHooksTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(region_.address(), kSize, 0);
  }

  // The header lies directly before the pointer, with the owning heap's address in the word at
  // -16.
  static bool InGlobalHeap(uint32_t pointer) { return rex::Load<uint32_t>(pointer - 16) == gGlobalHeap.address(); }

  static constexpr uint32_t kSize = 0x10000;
  qvr1::testing::GuestRegion region_{kSize};
};

TEST_F(AllocHooksTest, ClassTwoVirtualMemoryComesFromTheGlobalHeap) {
  struct Case {
    uint32_t size;
    uint32_t attributes;
    uint32_t alignment;
    uint32_t recorded_size;
  };
  // Requests of 2 and 0 bytes are recorded as 4, while 52, 30 and 9 keep their own size.
  for (const Case& c : {Case{2, 0x24810000, 16, 4}, Case{0, 0x24810000, 16, 4}, Case{52, 0x64800000, 16, 52},
                        Case{30, 0x20970000, 4, 30}, Case{9, 0x22000000, 8, 9}}) {
    const uint32_t pointer = MemAllocHook(c.size, c.attributes);
    ASSERT_NE(pointer, 0u);
    EXPECT_TRUE(InGlobalHeap(pointer)) << std::hex << c.attributes;
    // The 24-byte header follows a payload start that is a multiple of 16. Offset 24 already suits
    // alignments 4 and 8, but alignment 16 pushes the pointer on to 32.
    EXPECT_EQ(pointer - rex::Load<uint32_t>(pointer - 12), c.alignment == 16 ? 32u : 24u);
    EXPECT_EQ(MemSizeHook(pointer, c.attributes), c.recorded_size);
    MemFreeHook(pointer, c.attributes);
  }
  EXPECT_EQ(gGlobalHeap->allocation_count, 0u);
}

TEST_F(AllocHooksTest, ZeroFillClearsTheBlock) {
  const uint32_t dirty = MemAllocHook(52, 0x24810000);
  for (uint32_t i = 0; i < 52; ++i) rex::Store<uint8_t>(dirty + i, 0xEE);
  MemFreeHook(dirty, 0x24810000);
  const uint32_t pointer = MemAllocHook(52, 0x64800000);
  // Getting the same address back means the block was filled with 0xEE before, so zeros read below
  // come from the hook and not from untouched memory.
  ASSERT_EQ(pointer, dirty);
  for (uint32_t i = 0; i < 52; ++i) EXPECT_EQ(rex::Load<uint8_t>(pointer + i), 0) << i;
}

TEST_F(AllocHooksTest, OtherMemoryGoesToTheSdkDefaults) {
  for (uint32_t attributes : {0xB5800000u, 0xA2800000u, 0x14800000u, 0x34800000u, 0x00800000u}) {
    const uint32_t pointer = MemAllocHook(100, attributes);
    ASSERT_NE(pointer, 0u) << std::hex << attributes;
    EXPECT_EQ(sdk::sys::SysMemSizeDefault(pointer, attributes), 112u) << "a block of the SDK's own heap";
    EXPECT_EQ(MemSizeHook(pointer, attributes), 112u);
    MemFreeHook(pointer, attributes);
    EXPECT_EQ(sdk::sys::SysMemSizeDefault(pointer, attributes), 0u) << "returned to the SDK's heap";
  }
  EXPECT_EQ(gGlobalHeap->allocation_count, 0u);
  EXPECT_EQ(gGlobalHeap->bytes_in_use, 0u);
}

TEST_F(AllocHooksTest, FreeOfZeroTakesNoLock) {
  rex::kernel::EnterCriticalSection(gMemLock.address());
  // The second entry brings the recursion count to 2, and freeing 0 must leave it there.
  rex::kernel::EnterCriticalSection(gMemLock.address());
  MemFreeHook(0, 0xA2800000);
  EXPECT_EQ(rex::GuestPtr<rex::kernel::CriticalSectionRecord>(gMemLock.address())->recursion_count, 2u);
  rex::kernel::LeaveCriticalSection(gMemLock.address());
  rex::kernel::LeaveCriticalSection(gMemLock.address());
}

TEST_F(AllocHooksTest, ExhaustionReturnsZeroWithoutFilling) {
  // A request as large as the region cannot fit beside the header and end marker, so no block
  // exists to clear.
  EXPECT_EQ(MemAllocHook(kSize, 0x64800000), 0u);
  EXPECT_EQ(gGlobalHeap->allocation_count, 0u);
}

}  // namespace
