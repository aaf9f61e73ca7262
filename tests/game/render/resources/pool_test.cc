/*
 * Drives the game pool through PoolCreate, PoolAlloc, PoolFree and PoolReset and reads the results
 * straight from guest memory. A block is a 32-byte header, its data and a trailer; header and
 * trailer name each other, and the sign of the header's area tells a free block (positive) from
 * one in use (negative). The tests share gPoolState, so a test creates its own pool first and
 * TearDown frees that pool's buffer. Counters and block links are checked together, because an
 * allocation or a free has to change both.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/work/registry_lists.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/doubles/fake_platform.h"
#include "tests/support/guest/guest_test.h"

namespace {

class PoolTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    platform_.emplace();
    rex::WriteGuestString(names_.address(), "game/loader.cc", 64);
    rex::WriteGuestString(names_.address() + 64, "battle/fighter_model.cc", 64);
  }
  void TearDown() override {
    if (gPoolState->buffer != 0) sdk_free(gPoolState->buffer);
    platform_.reset();
    GuestTest::TearDown();
  }
  static void sdk_free(uint32_t buffer);

  // A block's address is that of its data, so the header starts 32 bytes below it. The trailer's
  // distance depends on the area, so it is reached through the header.
  static PoolHeader& Header(uint32_t pointer) { return *rex::GuestPtr<PoolHeader>(pointer - 32); }
  static PoolTrailer& TrailerOf(uint32_t pointer) { return *rex::GuestPtr<PoolTrailer>(Header(pointer).own_trailer); }
  static PoolState Snapshot() { return *gPoolState; }
  // Compares the whole state byte by byte, so a change in a field that no test names also shows.
  static bool Same(const PoolState& a, const PoolState& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
  static int32_t FirstArea() { return rex::GuestPtr<PoolHeader>(gPoolState->first_header)->area; }

  uint32_t name() const { return names_.address(); }

  std::optional<qvr1::testing::FakePlatform> platform_;
  qvr1::testing::GuestRegion names_{0x1000};
};

}  // namespace

#include "sdk/crt/allocation.h"
void PoolTest::sdk_free(uint32_t buffer) { sdk::crt::free(buffer); }

namespace {

TEST_F(PoolTest, CreateLaysOutOneFreeBlockOnA64ByteGrid) {
  PoolCreate(0xA400000);
  const uint32_t buffer = gPoolState->buffer;
  // The pad moves the buffer up to a multiple of 64, and the first header sits 32 bytes above
  // that, so that data starts on the grid. With pad 0, usable is 0xA400000 - 64; the 32-byte lead
  // and the 32-byte header take 64 more, which leaves 0xA400000 - 128.
  const uint32_t pad = (64 - buffer % 64) % 64;
  const uint32_t usable = (0xA400000 - pad - 64) & ~63u;
  EXPECT_EQ(gPoolState->first_header, buffer + pad + 32);
  EXPECT_EQ(gPoolState->last_trailer, buffer + pad + usable);
  EXPECT_EQ(FirstArea(), static_cast<int32_t>(usable - 64));
  if (pad == 0) {
    EXPECT_EQ(FirstArea(), 0xA400000 - 128);
  }
  EXPECT_EQ(rex::GuestPtr<PoolHeader>(gPoolState->first_header)->own_trailer, gPoolState->last_trailer);
  EXPECT_EQ(rex::GuestPtr<PoolTrailer>(gPoolState->last_trailer)->own_header, gPoolState->first_header);
  EXPECT_EQ((gPoolState->first_header + 32) % 64, 0u);

  // One byte is rounded up to 64 and costs 128 with its frame; the free rest shrinks by the same
  // 128.
  const uint32_t pointer = PoolAlloc(1, 0, name(), 7);
  EXPECT_EQ(pointer, gPoolState->first_header + 32);
  EXPECT_EQ(Header(pointer).area, -64);
  EXPECT_EQ(rex::ReadGuestString(rex::GuestAddressOf(Header(pointer).source_file)), "game/loader.cc");
  EXPECT_EQ(TrailerOf(pointer).source_line, 7u);
  EXPECT_EQ(TrailerOf(pointer).guard, kPoolGuard);
  EXPECT_EQ(gPoolState->bytes_in_use, 128u);
  EXPECT_EQ(rex::GuestPtr<PoolHeader>(TrailerOf(pointer).next_header)->area, static_cast<int32_t>(usable - 64 - 128));
}

TEST_F(PoolTest, ModesTakeTheirEndAndFlagModeOne) {
  PoolCreate(0x10000);
  struct Case {
    int32_t mode;
    bool at_end;
    uint32_t flags;
    int32_t statistic;
  };
  // Modes 1 and 3 take the block from the pool's far end, the other three from its front. Of these
  // modes, 1 alone sets a flag and 0 alone counts in the statistic. The 100 bytes become 128.
  for (const Case& c : {Case{0, false, 0, 1}, Case{1, true, kPoolFlagEndMode, 0}, Case{2, false, 0, 0},
                        Case{3, true, 0, 0}, Case{-1, false, 0, 0}}) {
    PoolReset();
    const uint32_t pointer = PoolAlloc(100, c.mode, name(), 1);
    ASSERT_NE(pointer, 0u);
    EXPECT_EQ(Header(pointer).own_trailer == gPoolState->last_trailer, c.at_end) << c.mode;
    EXPECT_EQ(TrailerOf(pointer).flags, c.flags) << c.mode;
    EXPECT_EQ(gPoolState->statistic, c.statistic) << c.mode;
    EXPECT_EQ(Header(pointer).area, -128);
  }
  PoolReset();
  gPoolState->end_swap = 1;
  EXPECT_EQ(Header(PoolAlloc(64, 0, name(), 1)).own_trailer, gPoolState->last_trailer);
  EXPECT_EQ(PoolAlloc(64, 2, name(), 1), gPoolState->first_header + 32);
}

TEST_F(PoolTest, ABlockWithLittleToSpareIsHandedOutWhole) {
  PoolCreate(0x10000);
  const int32_t area = FirstArea();
  // The request leaves 64 bytes over, just the frame of another block with no data for it, so the
  // block isn't split and its full area is marked in use.
  const uint32_t pointer = PoolAlloc(area - 64, 0, name(), 1);
  EXPECT_EQ(Header(pointer).area, -area);
  EXPECT_EQ(PoolAlloc(0, 0, name(), 1), 0u);
}

// A block of area 0 would read as free while in use: handed out again, and its free refused.
TEST_F(PoolTest, AZeroByteRequestTakesTheSmallestBlockAndFreesIt) {
  PoolCreate(0x10000);
  const uint32_t empty = PoolAlloc(0, 0, name(), 1);
  ASSERT_NE(empty, 0u);
  EXPECT_EQ(Header(empty).area, -64);
  const uint32_t next = PoolAlloc(0, 0, name(), 2);
  EXPECT_EQ(next, empty + 64 + 64) << "the next block follows the first's 64 bytes and frame";
  PoolFree(empty);
  PoolFree(next);
  EXPECT_EQ(gPoolState->live_blocks, 0);
  EXPECT_EQ(FirstArea(), static_cast<int32_t>(gPoolState->initial_free_area));
}

TEST_F(PoolTest, FreeMergesWithBothNeighbours) {
  PoolCreate(0x10000);
  const uint32_t a = PoolAlloc(64, 0, name(), 1);
  const uint32_t b = PoolAlloc(128, 0, name(), 2);
  const uint32_t c = PoolAlloc(192, 0, name(), 3);
  const uint32_t d = PoolAlloc(64, 0, name(), 4);
  PoolFree(a);
  PoolFree(c);
  PoolFree(b);
  // The merge turns two inner frames of 64 bytes into data, hence the 128 on top of the three
  // areas: 512 in all.
  EXPECT_EQ(Header(a).area, 64 + 128 + 192 + 128);
  EXPECT_EQ(Header(a).own_trailer, Header(d).previous_trailer);
  EXPECT_EQ(gPoolState->live_blocks, 1);
  // Three blocks remain: the merged one, d and the tail. The counter holds d's 64 bytes plus 64
  // for each block beyond the first: 64 + 2 * 64 = 192.
  EXPECT_EQ(gPoolState->bytes_in_use, 192u);
  PoolFree(d);
  EXPECT_EQ(FirstArea(), static_cast<int32_t>(gPoolState->initial_free_area));
  EXPECT_EQ(gPoolState->bytes_in_use, 0u);
}

// The free rest of a split carries no guard: the blocks past it are still found.
TEST_F(PoolTest, BlockAroundFindsBlocksInUseOnBothSidesOfAFreeGap) {
  PoolCreate(0x10000);
  const uint32_t front = PoolAlloc(64, 0, name(), 1);
  const uint32_t back = PoolAlloc(128, 1, name(), 2);
  struct Case {
    const char* what;
    uint32_t address;
    uint32_t start, size;
  };
  // The gap's address steps over front's data, its trailer and the free block's header, then 8
  // bytes into free space. Free space and headers both give a zero extent.
  const Case cases[] = {
      {"the front block's first byte", front, front, 64},
      {"inside the back block", back + 100, back, 128},
      {"the free gap between them", front + 64 + 32 + 32 + 8, 0, 0},
      {"the back block's header", back - 8, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PoolExtent extent = PoolBlockAround(c.address);
    EXPECT_EQ(extent.start, c.start);
    EXPECT_EQ(extent.size, c.size);
  }
}

TEST_F(PoolTest, LongSourceNamesKeep15Characters) {
  PoolCreate(0x10000);
  const uint32_t pointer = PoolAlloc(1, 0, name() + 64, 1);
  EXPECT_EQ(rex::ReadGuestString(rex::GuestAddressOf(Header(pointer).source_file), 16), "battle/fighter_");
}

TEST_F(PoolTest, BadFreesAreRefusedAndChangeNothing) {
  PoolCreate(0x10000);
  const uint32_t kept = PoolAlloc(64, 0, name(), 1);
  const uint32_t freed = PoolAlloc(64, 0, name(), 2);
  PoolFree(freed);
  // For kept + 64 the header would lie at kept + 32, amid kept's data, and for names_ + 32 at the
  // start of the name region, which is readable but holds text.
  const PoolState before = Snapshot();
  PoolFree(0);
  PoolFree(freed);                  // twice
  PoolFree(kept + 64);              // inside a block
  PoolFree(names_.address() + 32);  // not in the pool at all
  EXPECT_TRUE(Same(before, Snapshot()));
  EXPECT_EQ(Header(kept).area, -64);
}

TEST_F(PoolTest, HugeRequestsFailAndExhaustionReturnsZero) {
  PoolCreate(0x10000);
  // Rounding up to 64 turns 0x7FFFFFC1 into 0x80000000, negative as a signed area, and makes
  // 0xFFFFFFC1 wrap to 0. 0x10000 is the pool's full size, which the frames have already cut into.
  for (uint32_t size : {0x7FFFFFC1u, 0xFFFFFFC1u, 0xFFFFFFFFu, 0x10000u}) EXPECT_EQ(PoolAlloc(size, 0, name(), 1), 0u);
  EXPECT_EQ(gPoolState->live_blocks, 0);
}

TEST_F(PoolTest, ResetRestoresTheCreatedState) {
  PoolCreate(0x10000);
  const PoolState created = Snapshot();
  PoolAlloc(100, 1, name(), 1);
  PoolAlloc(300, 0, name(), 1);
  PoolReset();
  EXPECT_TRUE(Same(created, Snapshot()));
  EXPECT_EQ(FirstArea(), static_cast<int32_t>(created.initial_free_area));
}

TEST_F(PoolTest, FreeReleasesTheBlocksRegistrationsFirst) {
  PoolCreate(0x10000);
  const uint32_t file = PoolAlloc(64, 0, name(), 1);
  platform_->AddToList(&RegistryLists::a, file);  // a model file without nested files
  // Without the release, list a would keep the address of memory that the pool may hand out again.
  PoolFree(file);
  EXPECT_TRUE(platform_->List(&RegistryLists::a).empty());
}

}  // namespace
