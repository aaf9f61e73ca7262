// The node pool hands its blocks out first in, first out, refuses the 129th
// allocation, a free of a block that is not out, and every allocation while
// the camera data release has closed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/battle/state/node_pool.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_test.h"

namespace {

class NodePoolTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    NodePoolInit();
  }
  static uint32_t Block(int32_t i) { return gNodePool.address() + kNodePoolBlockSize * i; }
};

TEST_F(NodePoolTest, HandsOutInAddressOrderThenFirstInFirstOut) {
  std::vector<uint32_t> taken;
  for (int32_t i = 0; i < kNodePoolBlocks; ++i) taken.push_back(NodePoolAlloc());
  for (int32_t i = 0; i < kNodePoolBlocks; ++i) ASSERT_EQ(taken[i], Block(i)) << i;
  EXPECT_EQ(NodePoolAlloc(), 0u);
  EXPECT_EQ(gNodePool->count, kNodePoolBlocks);

  // Returned blocks come back in the order they were returned, contents kept.
  rex::GuestPtr<uint8_t>(Block(9))[5] = 0xAB;
  NodePoolFree(Block(9));
  NodePoolFree(Block(3));
  EXPECT_EQ(NodePoolAlloc(), Block(9));
  EXPECT_EQ(rex::GuestPtr<uint8_t>(Block(9))[5], 0xAB);
  EXPECT_EQ(NodePoolAlloc(), Block(3));
}

TEST_F(NodePoolTest, AReturnedBlockQueuesBehindTheFreeOnes) {
  const uint32_t first = NodePoolAlloc();
  NodePoolFree(first);
  EXPECT_EQ(NodePoolAlloc(), Block(1));
}

TEST_F(NodePoolTest, RefusesFreesOfBlocksThatAreNotOut) {
  const uint32_t held = NodePoolAlloc();
  NodePoolFree(held);
  struct Case {
    const char* what;
    uint32_t block;
  };
  const Case cases[] = {
      {"a block freed twice", held},
      {"a block never taken", Block(7)},
      {"null", 0},
      {"inside a block", Block(2) + 16},
      {"past the storage", Block(kNodePoolBlocks)},
  };
  for (const Case& c : cases) {
    NodePoolFree(c.block);
    EXPECT_EQ(gNodePool->count, 0) << c.what;
    EXPECT_EQ(gNodePool->put, 1) << c.what;
  }
  // The ring still holds every block once: 128 distinct allocations.
  std::vector<uint32_t> taken;
  for (int32_t i = 0; i < kNodePoolBlocks; ++i) taken.push_back(NodePoolAlloc());
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end());
  EXPECT_EQ(taken.front(), Block(0));
}

TEST_F(NodePoolTest, StaysClosedAfterTheCounterResetUntilInit) {
  const uint32_t held = NodePoolAlloc();
  NodePoolClose();
  EXPECT_EQ(NodePoolAlloc(), 0u);
  NodePoolFree(held);
  EXPECT_EQ(gNodePool->count, 0);
  rex::GuestPtr<uint8_t>(held)[0] = 0x55;
  NodePoolInit();
  EXPECT_EQ(rex::GuestPtr<uint8_t>(held)[0], 0);
  for (int32_t i = 0; i < kNodePoolBlocks; ++i) ASSERT_EQ(NodePoolAlloc(), Block(i)) << i;
}

}  // namespace
