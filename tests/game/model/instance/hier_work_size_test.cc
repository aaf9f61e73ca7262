/*
 * Checks the byte size computed from a hierarchy's node count, a signed word at offset 16, and a
 * set of flags.
 */
#include "game/model/instance/hier_work_size.h"

#include <gtest/gtest.h>

#include "rex/memory/guest_access.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/guest_test.h"

namespace {

class HierWorkSizeTest : public qvr1::testing::GuestTest {};

TEST_F(HierWorkSizeTest, SizeFollowsNodesAndFlags) {
  struct Case {
    int32_t nodes;
    uint32_t flags;
    int32_t bytes;
  };
  qvr1::testing::GuestBuffer hierarchy(20);
  // The sizes fit 9392 bytes plus 256 per node, with 64, 128 and 128 more per node for flags 1, 2
  // and 4: 9392 + 10 x 576 = 15152. Negative counts and sizes beyond 32 bits give 0.
  for (const Case& c : {Case{10, 0, 11952}, Case{10, 7, 15152}, Case{10, 1, 12592}, Case{10, 2, 13232},
                        Case{10, 4, 13232}, Case{0, 7, 9392}, Case{-1, 0, 0}, Case{0x7FFFFFFF, 0, 0}}) {
    rex::Store<int32_t>(hierarchy + 16, c.nodes);
    EXPECT_EQ(HierWorkSize(hierarchy, c.flags), c.bytes) << c.nodes << " nodes, flags " << c.flags;
  }
}

}  // namespace
