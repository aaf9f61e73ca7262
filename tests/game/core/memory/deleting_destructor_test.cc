/*
 * Runs a teardown callback on a heap object and then frees its block if bit 0 of the flags is set,
 * checked for flags 0 to 3 against the global heap's allocation count.
 */
#include "game/core/memory/deleting_destructor.h"

#include <gtest/gtest.h>

#include "game/core/memory/mem_heap.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {

constexpr uint32_t kDestructorRegionSize = 0x10000;

class DeletingDestructorTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(region_.address(), kDestructorRegionSize, 0);
  }

  qvr1::testing::GuestRegion region_{kDestructorRegionSize};
};

TEST_F(DeletingDestructorTest, TearsDownFirstAndFreesOnlyWhenBitZeroIsSet) {
  struct Case {
    uint32_t flags;
    bool freed;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}}) {
    const uint32_t object = MemAlloc(16);
    uint32_t torn_down = 0;
    uint32_t blocks_at_teardown = 0;
    const uint32_t result = DeletingDestructor(object, c.flags, [&](uint32_t which) {
      torn_down = which;
      // The count is sampled inside the callback because the final count alone cannot show whether
      // the teardown ran before the free.
      blocks_at_teardown = gGlobalHeap->allocation_count;
    });
    EXPECT_EQ(result, object) << "flags " << c.flags;
    EXPECT_EQ(torn_down, object) << "flags " << c.flags;
    EXPECT_EQ(blocks_at_teardown, 1u) << "the teardown runs while the object is still allocated";
    EXPECT_EQ(gGlobalHeap->allocation_count, c.freed ? 0u : 1u) << "flags " << c.flags;
    // Flags 0 and 2 leave the block allocated, so it is freed here to let the next case start from
    // a count of 0.
    if (!c.freed) MemHeapFree(object);
  }
}

}  // namespace
