/*
 * Checks the guest stack that r1 points into: blocks are taken downwards from r1 for as long as a
 * C++ object lives and are given back when it ends. Frames therefore have to end in the reverse of
 * the order they began in, and breaking this or running out of stack is fatal. The last test gives
 * a second guest thread a stack of its own.
 */
#include <gtest/gtest.h>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "tests/support/guest/guest_test.h"

namespace {
struct Pair {
  rex::be<uint32_t> first;
  rex::be<uint32_t> second;
};
}  // namespace

// Fills a record whose address it is given, as game code fills an out-record.
void StackTestFillPair(uint32_t out, uint32_t value) {
  auto* pair = rex::GuestPtr<Pair>(out);
  pair->first = value;
  pair->second = value * 2;
}
REX_FUNC(StackTestFillPair);

namespace {

using qvr1::testing::GuestTest;

class GuestStackTest : public GuestTest {};

TEST_F(GuestStackTest, NestedFramesAreAlignedZeroedAndReleasedInOrder) {
  const uint64_t start = context().r[1];
  {
    rex::GuestLocal<Pair> outer;
    EXPECT_EQ(outer.address() % 16, 0u);
    // The stack grows down, so the whole record has to lie below the old stack pointer.
    EXPECT_LE(outer.address() + sizeof(Pair), start);
    EXPECT_EQ(outer->first, 0u);
    rex::GuestCall(rex::GuestAddressOfFunction<&StackTestFillPair>(), outer.address(), 21u);
    EXPECT_EQ(outer->second, 42u);
    {
      rex::GuestStackAllocation inner(100);
      EXPECT_EQ(inner.address() % 16, 0u);
      // The full 100 bytes must end at or below the outer record, or writing to the inner block
      // would overwrite it.
      EXPECT_LE(inner.address() + 100, outer.address());
      EXPECT_EQ(context().r[1], inner.address());
    }
    EXPECT_EQ(context().r[1], outer.address());
    EXPECT_EQ(outer->first, 21u) << "the inner frame left the outer record alone";
  }
  EXPECT_EQ(context().r[1], start);
}

TEST_F(GuestStackTest, OverflowAndOutOfOrderReleaseAreFatal) {
  EXPECT_DEATH(rex::GuestStackAllocation(rex::GuestStack::kDefaultSize + 16), "guest stack overflow");
  // The first block lives on the heap so that it can be deleted while the second, taken later, is
  // still in use.
  EXPECT_DEATH(
      {
        auto* first = new rex::GuestStackAllocation(32);
        rex::GuestStackAllocation second(32);
        delete first;
      },
      "released out of order");
  // Sizes past the most a thread may have, up to one that would round up past 32 bits.
  for (const uint32_t size : {rex::GuestStack::kMaxSize + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    // Rounded up in 32 bits, 0xFFFFFFFF would wrap to 0 and look like a small size, so it too has
    // to hit the limit. The limit itself is still allowed, as the next lines show.
    EXPECT_DEATH(rex::GuestStack{size}, "is more than the 67108864 bytes one thread may have") << size;
  }
  const rex::GuestStack largest(rex::GuestStack::kMaxSize);
  EXPECT_EQ(largest.size(), rex::GuestStack::kMaxSize);
}

TEST_F(GuestStackTest, EachGuestThreadHasItsOwnStack) {
  const uint32_t main_base = context().stack->base();
  // While this scope lives, its context is the current one on this host thread. It ends with the
  // test body, before the fixture is torn down.
  rex::GuestThreadScope other(0, 64 * 1024);
  EXPECT_NE(other.stack().base(), main_base);
  EXPECT_EQ(other.stack().size(), 64u * 1024);
  EXPECT_EQ(rex::CurrentContext(), &other.context());
  EXPECT_EQ(other.context().r[1], other.stack().top());
}

}  // namespace
