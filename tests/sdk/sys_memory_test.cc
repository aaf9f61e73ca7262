/*
 * Checks the default heap, virtual and physical guest allocations for size, alignment, zeroing and
 * refused requests or frees. The last error is shared state, and the physical tests use it to
 * learn how a free went.
 */
#include <gtest/gtest.h>

#include "rex/memory/guest_access.h"
#include "rex/memory/guest_layout.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/memory.h"

namespace {

using namespace sdk::sys;

TEST(SysMemory, DefaultBlocksAreZeroedSizedAndReused) {
  const uint32_t block = SysMemAllocDefault(100, 32);
  ASSERT_NE(block, 0u);
  // 100 bytes are rounded up to the next multiple of 16, which is 112.
  EXPECT_EQ(SysMemSizeDefault(block, 32), 112u);
  // Fills the block so that the zero read at +96, its last word, proves that the reused block was
  // cleared.
  SysMemSet(block, 0x7F, 100);
  SysMemFreeDefault(block, 32);
  const uint32_t again = SysMemAllocDefault(100, 0);
  EXPECT_EQ(again, block);
  EXPECT_EQ(rex::Load<uint32_t>(again + 96), 0u) << "a reused block starts zeroed";
  // An address inside a block is not the start of one, so its size is reported as 0.
  EXPECT_EQ(SysMemSizeDefault(again + 16, 0), 0u);
  EXPECT_EQ(SysMemAllocDefault(0xF0000000, 0), 0u);
  SysMemFreeDefault(again, 0);
}

TEST(SysMemory, VirtualBlocksAreCommittedAndFreedOnce) {
  const uint32_t scratch = SysVirtualAlloc(0, 0x80000, 0x20001000, 4);
  ASSERT_NE(scratch, 0u);
  EXPECT_EQ(scratch % 0x10000, 0u);
  // Touches the last word of the 0x80000 bytes to show that the block is usable up to its end.
  rex::Store<uint32_t>(scratch + 0x7FFFC, 1);
  EXPECT_EQ(SysVirtualFree(scratch, 0, 0x8000), 1u);
  EXPECT_EQ(SysVirtualFree(scratch, 0, 0x8000), 0u);
  EXPECT_EQ(SysGetLastError(), kErrorInvalidParameter);
  EXPECT_EQ(SysVirtualAlloc(0x40000000, 0x1000, 0x1000, 4), 0u);
}

}  // namespace

namespace {

using namespace sdk::sys;

TEST(SysMemory, PhysicalBlocksAreAlignedZeroedAndFreedOnlyOnce) {
  const uint32_t block = SysAllocPhysicalMemory(3000, 0xFFFFFFFF, 0x10000, 4);
  ASSERT_NE(block, 0u);
  EXPECT_EQ(block % 0x10000, 0u);
  EXPECT_GE(block, rex::memory::kPhysicalArena.begin);
  EXPECT_EQ(rex::Load<uint32_t>(block + 2996), 0u);
  rex::Store<uint32_t>(block, 0x12345678);

  // A successful free leaves the last error alone, so it is cleared first; an old error would look
  // like a failed free.
  SysSetLastError(0);
  SysFreePhysicalMemory(block);
  EXPECT_EQ(SysGetLastError(), 0u);
  SysFreePhysicalMemory(block);
  EXPECT_EQ(SysGetLastError(), kErrorInvalidParameter) << "freed twice";

  const uint32_t default_block = SysMemAllocDefault(64, 0);
  // The refused free must leave the heap block intact, as it is still given back through its own
  // call afterwards.
  SysFreePhysicalMemory(default_block);
  EXPECT_EQ(SysGetLastError(), kErrorInvalidParameter) << "not a physical block";
  SysMemFreeDefault(default_block, 0);
  EXPECT_EQ(SysAllocPhysicalMemory(0, 0, 0x1000, 4), 0u);
  EXPECT_EQ(SysAllocPhysicalMemory(16, 0, 3000, 4), 0u) << "alignment is no power of two";
}

}  // namespace
