/*
 * Exercises a heap that carves blocks out of a guest region, keeps free ones in lists sorted by
 * size class, and merges physical neighbours when they are freed. Tests build the heap over a
 * region, allocate and free, then compare the free lists, the bitmaps and the counters with exact
 * expected values. The heap must be constructed before a region is given to it, and constructing
 * it again drops its earlier state. The allocator's failure callback reports through globals,
 * which the fixture clears before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {
uint32_t g_out_of_memory_heap = 0;
int g_out_of_memory_calls = 0;
}  // namespace

// The heap reaches this through a guest function address, which carries no test state, so the call
// is recorded in globals.
void HeapTestOutOfMemory(uint32_t heap) {
  g_out_of_memory_heap = heap;
  ++g_out_of_memory_calls;
}
REX_FUNC(HeapTestOutOfMemory);

namespace {

using qvr1::testing::GuestRegion;

// 64 MiB, or 2^26 bytes. Less the 16-byte end marker, the one free block falls just short of 2^26
// and so belongs to class 25.
constexpr uint32_t kRegionSize = 0x4000000;

struct FreeBlock {
  uint32_t address;
  uint32_t size;
  bool operator==(const FreeBlock&) const = default;
};

class MemHeapTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    g_out_of_memory_calls = 0;
    g_out_of_memory_heap = 0;
    // Only the empty heap is built here. Each test supplies its own region, since the size and
    // alignment of the region are part of what is tested.
    MemHeapConstruct(heap());
  }

  static uint32_t heap() { return gGlobalHeap.address(); }

  // Every listed block, found through the bitmaps as the allocator sees them.
  static std::vector<FreeBlock> ListedBlocks() {
    // The lists are circular: a walk ends when a link comes back to the list's head, and an empty
    // list's head links to itself. Sorting by address afterwards makes comparisons independent of
    // the order in which blocks were listed.
    std::vector<FreeBlock> blocks;
    for (uint32_t c = 0; c < 32; ++c) {
      for (uint32_t s = 0; s < 32; ++s) {
        const MemFreeNode& head = gGlobalHeap->classes[c].lists[s];
        const uint32_t head_address = rex::GuestAddressOf(&head);
        for (uint32_t b = head.next; b != head_address; b = rex::GuestPtr<MemFreeNode>(b)->next) {
          blocks.push_back({b, rex::GuestPtr<MemFreeNode>(b)->size});
        }
      }
    }
    std::sort(blocks.begin(), blocks.end(), [](auto& a, auto& b) { return a.address < b.address; });
    return blocks;
  }

  // The header's word at -12 gives the payload start, 16 bytes past the block's own address. It is
  // stored because alignment padding makes the distance from the pointer vary.
  static uint32_t PayloadOf(uint32_t pointer) { return rex::Load<uint32_t>(pointer - 12); }
};

TEST_F(MemHeapTest, NewHeapIsOneFreeBlockBeforeTheEndMarker) {
  GuestRegion region(kRegionSize);
  MemGlobalHeapCreate(region.address(), kRegionSize, 0);

  EXPECT_EQ(ListedBlocks(), (std::vector<FreeBlock>{{region.address(), kRegionSize - 16}}));
  // Bitmaps count from the top bit, so class 25 is 0x80000000 >> 25. Within the class, lists are
  // 2^20 bytes apart and a block of 2^26 - 16 bytes lands in list 31, the lowest bit, hence the 1
  // below.
  EXPECT_EQ(gGlobalHeap->class_bitmap, 0x80000000u >> 25);
  for (uint32_t c = 0; c < 32; ++c) {
    EXPECT_EQ(gGlobalHeap->classes[c].list_bitmap, c == 25 ? 1u : 0u) << "class " << c;
  }
  // The end marker is a node of size 0 whose links point to itself, the sign of a block that is
  // not free. A merge therefore stops at it instead of running past the region.
  const auto* marker = rex::GuestPtr<MemFreeNode>(region.address() + kRegionSize - 16);
  EXPECT_EQ(marker->previous_physical, region.address());
  EXPECT_EQ(marker->next, region.address() + kRegionSize - 16);
  EXPECT_EQ(marker->previous, region.address() + kRegionSize - 16);
  EXPECT_EQ(marker->size, 0u);
  EXPECT_EQ(gGlobalHeap->empty_list_next, heap() + 16532);
  EXPECT_EQ(gGlobalHeap->empty_list_previous, heap() + 16532);
}

TEST_F(MemHeapTest, WorkedExampleAllocatesAtBasePlus48AndFreesBackToOneBlock) {
  GuestRegion region(kRegionSize);
  MemGlobalHeapCreate(region.address(), kRegionSize, 0);

  // The request grows to 1023 bytes for alignment, to 1047 with the header and 1063 with the
  // block's node. Rounding to 16 gives 1072, and rounding to the 32-byte list step of class 10
  // gives 1088. The pointer is base + 16 + 24, rounded up to a multiple of 16: base + 48.
  const uint32_t pointer = MemAlloc(1000);
  EXPECT_EQ(pointer, region.address() + 48);
  EXPECT_EQ(gGlobalHeap->bytes_in_use, 1088u);
  EXPECT_EQ(gGlobalHeap->allocation_count, 1u);
  EXPECT_EQ(ListedBlocks(), (std::vector<FreeBlock>{{region.address() + 1088, kRegionSize - 16 - 1088}}));
  const auto* header = rex::GuestPtr<MemAllocationHeader>(pointer - 24);
  EXPECT_EQ(header->zero[0], 0u);
  EXPECT_EQ(header->zero[1], 0u);
  EXPECT_EQ(header->heap, heap());
  EXPECT_EQ(header->payload, region.address() + 16);
  EXPECT_EQ(header->block_size, 1088u);
  EXPECT_EQ(header->requested_size, 1000u);

  MemHeapFree(pointer);
  EXPECT_EQ(ListedBlocks(), (std::vector<FreeBlock>{{region.address(), kRegionSize - 16}}));
  EXPECT_EQ(gGlobalHeap->bytes_in_use, 0u);
  EXPECT_EQ(gGlobalHeap->allocation_count, 0u);
}

TEST_F(MemHeapTest, ThreeNeighboursMergeIntoOneBlockInEveryFreeOrder) {
  // The array starts sorted, so next_permutation visits the six orders before it returns false.
  std::array<int, 3> order{0, 1, 2};
  do {
    GuestRegion region(0x10000);
    MemHeapConstruct(heap());
    MemGlobalHeapCreate(region.address(), 0x10000, 0);
    const std::array<uint32_t, 3> pointers{MemAlloc(100), MemAlloc(200), MemAlloc(300)};
    const uint32_t guard = MemAlloc(16);  // keeps the three away from the region's free tail
    for (int index : order) MemHeapFree(pointers[index]);

    const std::vector<FreeBlock> blocks = ListedBlocks();
    // The merged block and the region's tail remain, kept apart by the guard. Freeing the guard
    // then has to merge on both sides at once.
    ASSERT_EQ(blocks.size(), 2u) << order[0] << order[1] << order[2];
    EXPECT_EQ(blocks[0].address, region.address());
    EXPECT_EQ(blocks[0].address + blocks[0].size, PayloadOf(guard) - 16);
    MemHeapFree(guard);
    EXPECT_EQ(ListedBlocks(), (std::vector<FreeBlock>{{region.address(), 0x10000 - 16}}));
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(MemHeapTest, ARemainderBelow32BytesStaysInTheBlock) {
  GuestRegion region(0x1000);
  // A region whose one block is 1104 bytes: MemAlloc(1000) wants 1088, leaving 16.
  MemGlobalHeapCreate(region.address(), 1104 + 16, 0);
  // Splitting off 16 bytes would leave a piece smaller than the 32-byte minimum, so the allocation
  // takes the whole block and the heap counts 1104 bytes as used.
  const uint32_t pointer = MemAlloc(1000);
  ASSERT_NE(pointer, 0u);
  EXPECT_EQ(gGlobalHeap->bytes_in_use, 1104u);
  EXPECT_EQ(rex::Load<uint32_t>(pointer - 8), 1104u);
  EXPECT_TRUE(ListedBlocks().empty());
  EXPECT_EQ(gGlobalHeap->class_bitmap, 0u);
}

TEST_F(MemHeapTest, AlignmentPlacesThePointerAfterTheHeader) {
  GuestRegion region(0x10000);
  MemGlobalHeapCreate(region.address(), 0x10000, 0);
  struct Case {
    uint32_t size;
    uint32_t alignment;
    uint32_t offset_from_payload;
  };
  // The header needs 24 bytes from the payload start. That is already a multiple of 4 and 8, while
  // alignment 16 moves the pointer to 32.
  for (const Case& c : {Case{10, 4, 24}, Case{10, 16, 32}, Case{3, 8, 24}}) {
    const uint32_t pointer = MemHeapAlloc(heap(), c.size, c.alignment);
    ASSERT_NE(pointer, 0u);
    EXPECT_EQ(pointer - PayloadOf(pointer), c.offset_from_payload) << c.size << "/" << c.alignment;
    EXPECT_EQ(pointer % c.alignment, 0u);
    EXPECT_EQ(MemBlockRequestedSize(pointer), c.size);
  }
}

TEST_F(MemHeapTest, FailuresReturnZeroAndLeaveTheListsAlone) {
  GuestRegion region(0x10000);
  MemGlobalHeapCreate(region.address(), 0x10000, rex::GuestAddressOfFunction<&HeapTestOutOfMemory>());
  const std::vector<FreeBlock> before = ListedBlocks();

  // A request for 0 bytes returns 0 but does not count as running out of memory, so the callback
  // stays silent.
  EXPECT_EQ(MemHeapAlloc(heap(), 0, 16), 0u);
  EXPECT_EQ(g_out_of_memory_calls, 0);
  MemHeapFree(0);

  // The largest sizes would wrap in 32-bit arithmetic: 0xFFFFFFD8 plus padding and header comes to
  // 0x100000007, which would look like a request for 7 bytes. They must fail like the plainly
  // oversized ones.
  for (uint32_t size : {0x10000u, 0x7FFFFFFFu, 0xFBFFFFF0u, 0xFFFFFFD8u, 0xFFFFFFFFu}) {
    EXPECT_EQ(MemAlloc(size), 0u) << size;
  }
  EXPECT_EQ(MemHeapAlloc(heap(), 64, 3), 0u);  // not a power of two
  // Five oversized requests and the bad alignment make six calls.
  EXPECT_EQ(g_out_of_memory_calls, 6);
  EXPECT_EQ(g_out_of_memory_heap, heap());
  EXPECT_EQ(ListedBlocks(), before);
  EXPECT_EQ(gGlobalHeap->bytes_in_use, 0u);
  EXPECT_EQ(gGlobalHeap->allocation_count, 0u);
}

TEST_F(MemHeapTest, ExhaustionFailsAndFreeingMakesRoomAgain) {
  GuestRegion region(0x1000);
  MemGlobalHeapCreate(region.address(), 0x1000, 0);
  std::vector<uint32_t> pointers;
  // Each block takes 176 bytes, so the 4080 usable bytes run out after a few dozen rounds at most
  // and the loop ends.
  for (uint32_t p = MemAlloc(100); p != 0; p = MemAlloc(100)) pointers.push_back(p);
  ASSERT_FALSE(pointers.empty());
  MemHeapFree(pointers.back());
  EXPECT_NE(MemAlloc(100), 0u);
}

TEST_F(MemHeapTest, RegionsBelow48BytesAddNoBlock) {
  GuestRegion region(0x1000);
  MemGlobalHeapCreate(region.address() + 8, 47 + 8, 0);  // 8 bytes of padding, then 47
  EXPECT_TRUE(ListedBlocks().empty());
  EXPECT_EQ(MemAlloc(1), 0u);

  // The smallest region that works holds a 32-byte block and the 16-byte end marker.
  MemHeapConstruct(heap());
  MemGlobalHeapCreate(region.address() + 8, 48 + 8, 0);
  EXPECT_EQ(ListedBlocks(), (std::vector<FreeBlock>{{region.address() + 16, 32}}));
}

// Host threads allocating and freeing at once: each stamps the first and last
// word of its blocks and checks them before it frees, so a lost exclusion shows
// as a block handed out twice, a changed stamp or lists that no longer end as
// the one free block of the region.
TEST_F(MemHeapTest, HostThreadsAllocatingAtOnceKeepTheirBlocksAndTheLists) {
  GuestRegion region(kRegionSize);
  MemGlobalHeapCreate(region.address(), kRegionSize, 0);
  // Even with 4 threads holding 16 blocks of up to 1024 bytes, well under 1 MiB of the region is
  // in use, so a returned 0 counts as a fault and not as exhaustion.
  constexpr uint32_t kThreads = 4;
  constexpr int kSteps = 20000;
  constexpr uint32_t kHeld = 16;
  std::atomic<int> faults{0};
  const auto run = [&faults](uint32_t thread) {
    std::mt19937 random(thread);
    struct Held {
      uint32_t pointer = 0, size = 0;
    };
    std::array<Held, kHeld> held{};
    // The stamp mixes the address with the thread number, so two threads given the same block
    // write different values. Threads are numbered from 1 because 0 would leave the bare address.
    const auto stamp = [thread](uint32_t pointer) { return pointer ^ (thread * 0x9E3779B1u); };
    const auto give_back = [&](const Held& block) {
      if (rex::Load<uint32_t>(block.pointer) != stamp(block.pointer) ||
          rex::Load<uint32_t>(block.pointer + block.size - 4) != stamp(block.pointer)) {
        ++faults;
      }
      MemHeapFree(block.pointer);
    };
    for (int step = 0; step < kSteps; ++step) {
      Held& block = held[random() % kHeld];
      if (block.pointer != 0) give_back(block);
      // Sizes are multiples of 4 from 4 to 1024, which keeps the last word aligned and inside the
      // block. At size 4 the first and last word are the same.
      block.size = 4 * (1 + random() % 256);
      block.pointer = MemAlloc(block.size);
      if (block.pointer == 0) {
        ++faults;
        continue;
      }
      rex::Store<uint32_t>(block.pointer, stamp(block.pointer));
      rex::Store<uint32_t>(block.pointer + block.size - 4, stamp(block.pointer));
    }
    // Blocks still held are checked and freed too, or the region could not end as one free block.
    for (const Held& block : held) {
      if (block.pointer != 0) give_back(block);
    }
  };
  std::vector<std::thread> threads;
  for (uint32_t thread = 1; thread <= kThreads; ++thread) threads.emplace_back(run, thread);
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(gGlobalHeap->allocation_count, 0u);
  EXPECT_EQ(gGlobalHeap->bytes_in_use, 0u);
  EXPECT_EQ(ListedBlocks(), (std::vector<FreeBlock>{{region.address(), kRegionSize - 16}}));
  // A lock word of 0 after the threads are joined shows that no thread left the lock held.
  EXPECT_EQ(gGlobalHeap->lock.lock_word, 0u);
}

TEST_F(MemHeapTest, DebugFillWritesThePatternOverTheRoundedSize) {
  GuestRegion region(0x1000);
  MemGlobalHeapCreate(region.address(), 0x1000, 0);
  *gMemDebugFill = 1;
  *gMemFillPattern = 0xCDCDCDCD;
  // With alignment 4 the 5 bytes round up to 8, so two words carry the pattern and the third must
  // not.
  const uint32_t pointer = MemHeapAlloc(heap(), 5, 4);
  EXPECT_EQ(rex::Load<uint32_t>(pointer), 0xCDCDCDCDu);
  EXPECT_EQ(rex::Load<uint32_t>(pointer + 4), 0xCDCDCDCDu);
  EXPECT_NE(rex::Load<uint32_t>(pointer + 8), 0xCDCDCDCDu);
}

}  // namespace
