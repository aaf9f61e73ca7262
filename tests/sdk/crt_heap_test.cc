/*
 * Runs a guest heap over small private ranges, where sizes are chosen so that a full heap, a hole
 * or a merged span has one possible outcome, then calls the malloc family and the block memory
 * functions built for guest addresses. Blocks are plain 32-bit addresses with 0 for failure, and
 * their contents are read and written through Load and Store. The malloc tests share the
 * process-wide heap, so they hand back what they take.
 */
#include <gtest/gtest.h>

#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/heap.h"

namespace {

using rex::memory::Arena;
using sdk::crt::GuestHeap;

TEST(CrtHeap, BlocksAreAlignedDistinctAndReusedAfterFree) {
  GuestHeap heap(Arena::kHeap, 0x10000);
  const uint32_t a = heap.Allocate(1);
  // A zero-size request still gets a block of its own, with an address different from a.
  const uint32_t b = heap.Allocate(0);
  const uint32_t c = heap.Allocate(100);
  ASSERT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a % GuestHeap::kAlignment, 0u);
  EXPECT_EQ(c % GuestHeap::kAlignment, 0u);
  // 100 bytes round up to the next multiple of 16, which is 112.
  EXPECT_EQ(heap.SizeOf(c), 112u);
  EXPECT_EQ(heap.SizeOf(c + 16), 0u) << "only block starts are blocks";
  heap.Free(b);
  // The hole left by b is taken before the unused rest of the heap. From here b is a live block
  // again, so the later Free(b) is not a double free.
  EXPECT_EQ(heap.Allocate(16), b);
  heap.Free(a);
  heap.Free(b);
  heap.Free(c);
  EXPECT_EQ(heap.bytes_in_use(), 0u);
}

TEST(CrtHeap, ExhaustionReturnsZeroAndFreedNeighboursMergeBack) {
  // Exactly three blocks of 0x1000, so bookkeeping may not take room from the range itself.
  GuestHeap heap(Arena::kHeap, 0x3000);
  const uint32_t a = heap.Allocate(0x1000);
  const uint32_t b = heap.Allocate(0x1000);
  const uint32_t c = heap.Allocate(0x1000);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(heap.Allocate(1), 0u);
  // Rounding this size up to 16 in 32 bits would wrap to 0, and it must fail instead of yielding a
  // tiny block.
  EXPECT_EQ(heap.Allocate(0xFFFFFFFF), 0u);
  heap.Free(a);
  heap.Free(c);
  heap.Free(b);  // joins both neighbours
  EXPECT_EQ(heap.Allocate(0x3000), a);
}

TEST(CrtHeap, ReallocateKeepsContentsAndLeavesTheBlockWhenThereIsNoRoom) {
  GuestHeap heap(Arena::kHeap, 0x1000);
  const uint32_t a = heap.Allocate(16);
  // The last four bytes of the 16-byte block, so a copy that stops short would lose them.
  rex::Store<uint32_t>(a + 12, 0xCAFEF00D);
  const uint32_t blocker = heap.Allocate(16);
  const uint32_t grown = heap.Reallocate(a, 64);
  ASSERT_NE(grown, 0u);
  EXPECT_EQ(rex::Load<uint32_t>(grown + 12), 0xCAFEF00Du);
  EXPECT_EQ(heap.Reallocate(grown, 0x2000), 0u);
  EXPECT_EQ(rex::Load<uint32_t>(grown + 12), 0xCAFEF00Du) << "a failed realloc keeps the old block";
  heap.Free(grown);
  heap.Free(blocker);
}

TEST(CrtHeap, FreeingSomethingElseIsFatal) {
  GuestHeap heap(Arena::kHeap, 0x1000);
  const uint32_t a = heap.Allocate(32);
  // The address is aligned and inside the block but is not its start. The death runs in a child
  // process, so this heap stays usable.
  EXPECT_DEATH(heap.Free(a + 16), "no allocated block");
  heap.Free(0);  // ignored, as free(NULL) is
}

TEST(CrtMalloc, TheHeapHoldsTheGamesLargeBlocks) {
  const uint32_t system_heap = sdk::crt::malloc(0x4000000);
  const uint32_t pool = sdk::crt::malloc(0xA400000);
  const uint32_t buffer = sdk::crt::malloc(0x800000);
  ASSERT_NE(system_heap, 0u);
  ASSERT_NE(pool, 0u);
  ASSERT_NE(buffer, 0u);
  rex::Store<uint32_t>(pool + 0xA400000 - 4, 1);  // the whole block is usable
  EXPECT_EQ(sdk::crt::malloc(0xF0000000), 0u);
  // The product is 2^32, which wraps to 0 in 32 bits and would otherwise pass as a zero-size
  // request.
  EXPECT_EQ(sdk::crt::calloc(0x10000, 0x10000), 0u) << "an overflowing product is refused";
  sdk::crt::free(system_heap);
  sdk::crt::free(pool);
  sdk::crt::free(buffer);
}

TEST(CrtMalloc, CallocZeroesAReusedBlockAndReallocToZeroFrees) {
  const uint32_t dirty = sdk::crt::malloc(64);
  sdk::crt::memset(dirty, 0xAB, 64);
  sdk::crt::free(dirty);
  const uint32_t clean = sdk::crt::calloc(4, 16);
  for (uint32_t i = 0; i < 64; i += 4) EXPECT_EQ(rex::Load<uint32_t>(clean + i), 0u);
  EXPECT_EQ(sdk::crt::realloc(clean, 0), 0u);
  // The realloc to zero has already released the block, so there is no free here and its size
  // reads as 0.
  EXPECT_EQ(sdk::crt::_msize(clean), 0u);
}

TEST(CrtMemory, MoveCopyCompareAndSearch) {
  const uint32_t block = sdk::crt::calloc(1, 32);
  for (uint32_t i = 0; i < 8; ++i) rex::Store<uint8_t>(block + i, static_cast<uint8_t>(i + 1));
  // Bytes 1 to 6 land on offsets 2 to 7. A plain ascending copy would reread what it had just
  // written and repeat 01 02 to the end.
  sdk::crt::memmove(block + 2, block, 6);  // overlapping, forwards
  EXPECT_EQ(rex::Load<uint64_t>(block), 0x0102010203040506ull);
  sdk::crt::memcpy(block + 16, block, 8);
  EXPECT_EQ(sdk::crt::memcmp(block, block + 16, 8), 0);
  rex::Store<uint8_t>(block + 23, 0xFF);
  // 0x06 is compared with 0xFF; as signed bytes the second would be -1 and the result positive.
  EXPECT_EQ(sdk::crt::memcmp(block, block + 16, 8), -1) << "bytes compare unsigned";
  EXPECT_EQ(sdk::crt::memchr(block, 0x104, 8), block + 5) << "only the low byte of the value counts";
  EXPECT_EQ(sdk::crt::memchr(block, 9, 8), 0u);
  EXPECT_EQ(sdk::crt::memset(block, 0x1FF, 0), block);
  sdk::crt::free(block);
}

}  // namespace
