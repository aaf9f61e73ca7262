/*
 * Exercises guest memory from the bottom up: raw loads and stores, the arenas that hand out
 * blocks, typed pointers and guest strings. The tests of one process share a single GuestMemory
 * instance, so the arena tests free the blocks they take. Those that expect a fault or an exit run
 * the risky part in a child process, which keeps the parent's memory intact. The pointer and
 * string tests use fixed addresses in the image range, which needs no allocation.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"

namespace {

using rex::memory::Arena;
using rex::memory::GuestMemory;

TEST(GuestMemory, ImageRangeIsCommittedAndAddressedFromTheBase) {
  auto& memory = GuestMemory::Instance();
  EXPECT_TRUE(memory.IsCommitted(rex::memory::kImageBase, rex::memory::kImageEnd - rex::memory::kImageBase));
  rex::Store<uint32_t>(0x82000100, 0xDEADBEEF);
  // Guest words are stored with the highest byte first, at host address base + guest address;
  // GuestAddressOf turns that sum back into the guest address.
  EXPECT_EQ(memory.base()[0x82000100], 0xDE);
  EXPECT_EQ(rex::GuestAddressOf(memory.base() + 0x82000100), 0x82000100u);
}

TEST(GuestMemory, AccessToUnmappedAddressFaultsNamingTheGuestAddress) {
  // Being volatile keeps the load from being dropped as unused, which would leave nothing to
  // fault.
  volatile uint32_t sink = 0;
  EXPECT_DEATH(sink = rex::Load<uint32_t>(0x00001230), "guest memory access violation at guest address 0x00001230");
  EXPECT_DEATH(rex::Store<uint8_t>(0x60000010, 1), "guest memory access violation at guest address 0x60000010");
  (void)sink;
}

TEST(GuestMemory, ArenaBlocksAreZeroedAlignedAndReusedAfterFree) {
  auto& memory = GuestMemory::Instance();
  const uint32_t a = memory.Allocate(Arena::kHeap, 100);
  const uint32_t b = memory.Allocate(Arena::kHeap, 0x3000, 0x10000);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(b % 0x10000, 0u);
  // Sizes are rounded up to whole pages, so 100 bytes take one page.
  EXPECT_EQ(memory.AllocationSize(a), rex::memory::kPageSize);
  EXPECT_TRUE(memory.IsCommitted(b, 0x3000));
  EXPECT_EQ(rex::Load<uint32_t>(b + 0x2FFC), 0u);
  // The block is made dirty before it is freed, so the zero read after reuse shows that it was
  // really cleared.
  rex::Store<uint32_t>(a, 0x12345678);

  memory.Free(a);
  EXPECT_FALSE(memory.IsCommitted(a, 1));
  const uint32_t again = memory.Allocate(Arena::kHeap, 100);
  EXPECT_EQ(again, a);
  EXPECT_EQ(rex::Load<uint32_t>(again), 0u) << "a reused block starts zeroed";
  memory.Free(again);
  memory.Free(b);
}

TEST(GuestMemory, FreedNeighboursMergeSoALargeBlockFitsAgain) {
  auto& memory = GuestMemory::Instance();
  // The large alignment makes the last allocation a real test: it can return the same address only
  // if the three freed pages have become one block of 0x3000 bytes.
  const uint32_t first = memory.Allocate(Arena::kPhysical, 0x1000, 0x100000);
  const uint32_t second = memory.Allocate(Arena::kPhysical, 0x1000);
  const uint32_t third = memory.Allocate(Arena::kPhysical, 0x1000);
  ASSERT_EQ(second, first + 0x1000);
  ASSERT_EQ(third, second + 0x1000);
  memory.Free(first);
  memory.Free(third);
  // The middle block goes last and has to join with a free neighbour on both sides.
  memory.Free(second);
  EXPECT_EQ(memory.Allocate(Arena::kPhysical, 0x3000, 0x100000), first);
  memory.Free(first);
}

// Threads that allocate, use and free blocks of one arena at once, as guest
// threads do with their stacks: a block one thread frees is never handed to
// another while its pages are still being dropped, so no live block is
// unmapped under its owner (which would end the process with an access fault).
TEST(GuestMemory, BlocksFreedAndAllocatedByThreadsAtOnceStayMappedForTheirOwners) {
  // The threads run in a child process, where an access fault or an abort gives a different exit
  // status and so fails this one test without ending the program.
  EXPECT_EXIT(
      {
        auto& memory = GuestMemory::Instance();
        std::vector<std::thread> threads;
        for (uint32_t t = 0; t < 4; ++t) {
          threads.emplace_back([&memory, t] {
            for (uint32_t round = 0; round < 3000; ++round) {
              const uint32_t block = memory.Allocate(Arena::kStack, 0x10000);
              if (block == 0) std::abort();
              // The thread number fills the upper 16 bits and the round, below 3000, the lower
              // ones, so no two marks are equal: thread 2 in round 5 writes 0x00020005.
              const uint32_t mark = t << 16 | round;
              rex::Store<uint32_t>(block, mark);
              // This is the last word of the 0x10000-byte block, so both ends must still be mapped
              // and untouched by other threads.
              rex::Store<uint32_t>(block + 0xFFFC, mark);
              if (rex::Load<uint32_t>(block) != mark || rex::Load<uint32_t>(block + 0xFFFC) != mark) std::abort();
              memory.Free(block);
            }
          });
        }
        for (std::thread& thread : threads) thread.join();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(GuestMemory, ArenaExhaustionReturnsZeroAndFreeOfUnknownBlockIsFatal) {
  auto& memory = GuestMemory::Instance();
  // Running out of room is an ordinary result that callers test for as 0, unlike freeing an
  // unknown block, which ends the process.
  EXPECT_EQ(memory.Allocate(Arena::kStack, 0xF0000000u), 0u);
  EXPECT_DEATH(memory.Free(0x12345000), "guest free of 0x12345000");
}

TEST(GuestPointer, TypedFieldFollowsTheStoredAddress) {
  struct Node {
    rex::be<uint32_t> value;
    rex::gptr<Node> next;
  };
  const uint32_t base = 0x82001000;
  auto* first = rex::GuestPtr<Node>(base);
  // A Node is two 4-byte words, so the next one starts 8 bytes on.
  auto* second = rex::GuestPtr<Node>(base + 8);
  first->value = 1;
  first->next = base + 8;
  second->value = 2;
  second->next = 0;
  EXPECT_EQ(first->next->value, 2u);
  EXPECT_EQ(first->next.get(), second);
  // A stored address of 0 is the null pointer and tests as false.
  EXPECT_FALSE(second->next);
  EXPECT_EQ(rex::Load<uint32_t>(base + 4), base + 8) << "the pointer is a big-endian word";
}

class GuestStrings : public ::testing::Test {
 protected:
  static constexpr uint32_t kSource = 0x82002000;
  static constexpr uint32_t kDest = 0x82002100;
  void SetUp() override {
    // Clearing 0x200 bytes from kSource also covers kDest, 0x100 further on, so the 0xAA fill has
    // to come second. Any byte still 0xAA afterwards was not written by the call under test.
    std::memset(rex::GuestPtr(kSource), 0, 0x200);
    std::memset(rex::GuestPtr(kDest), 0xAA, 0x20);
  }
};

TEST_F(GuestStrings, StrncpyPadsShortSourcesAndLeavesLongOnesUnterminated) {
  rex::WriteGuestString(kSource, "abc", 16);
  EXPECT_EQ(rex::GuestStrncpy(kDest, kSource, 6), kDest);
  EXPECT_EQ(std::memcmp(rex::GuestPtr(kDest), "abc\0\0\0", 6), 0);
  EXPECT_EQ(*rex::GuestPtr(kDest + 6), 0xAA) << "nothing past the count";

  std::memset(rex::GuestPtr(kDest), 0xAA, 0x20);
  rex::WriteGuestString(kSource, "abcdefgh", 16);
  rex::GuestStrncpy(kDest, kSource, 4);
  EXPECT_EQ(std::memcmp(rex::GuestPtr(kDest), "abcd", 4), 0);
  EXPECT_EQ(*rex::GuestPtr(kDest + 4), 0xAA) << "a long source gets no terminator";
}

TEST_F(GuestStrings, WriteTruncatesAndAlwaysTerminatesAndReadStopsAtTheLimit) {
  // The limit counts the terminator: 5 bytes hold "over" and a zero.
  rex::WriteGuestString(kDest, "overlong name", 5);
  EXPECT_EQ(rex::ReadGuestString(kDest), "over");
  EXPECT_EQ(rex::GuestStrlen(kDest), 4u);
  // With a limit of 0 there is no room even for the terminator, so the old string stays.
  rex::WriteGuestString(kDest, "untouched", 0);
  EXPECT_EQ(rex::ReadGuestString(kDest), "over");
  EXPECT_EQ(rex::ReadGuestString(kDest, 2), "ov");
}

}  // namespace
