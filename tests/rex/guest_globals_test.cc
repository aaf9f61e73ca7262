/*
 * Declares three guest globals through the registration macros, two placed by the layout and one
 * at a fixed address, and checks where they lie and how they are stored. The first two tests look
 * at addresses and a plain write; the fixture tests rely on GuestTest to clear the globals between
 * tests.
 */
#include <gtest/gtest.h>

#include "rex/cpu/registration.h"
#include "rex/memory/guest_globals.h"
#include "tests/support/guest/guest_test.h"

namespace {
struct Counters {
  rex::be<uint32_t> frames;
  rex::be<uint32_t> tasks[3];
};
}  // namespace

REX_GLOBAL(Counters, gTestCounters);
REX_GLOBAL(rex::be<uint16_t>, gTestFlags);
REX_GLOBAL_AT(rex::be<uint32_t>, gTestImageWord, 0x82600010);

namespace {

TEST(GuestGlobals, LaidOutGlobalsLiveInTheGlobalsRangeAlignedAndApart) {
  EXPECT_GE(gTestCounters.address(), rex::memory::kGlobalsBase);
  EXPECT_LT(gTestCounters.address(), rex::memory::kGlobalsEnd);
  EXPECT_EQ(gTestCounters.address() % 16, 0u);
  EXPECT_EQ(gTestFlags.address() % 16, 0u);
  const uint32_t low = std::min(gTestCounters.address(), gTestFlags.address());
  const uint32_t high = std::max(gTestCounters.address(), gTestFlags.address());
  // The gap must hold whichever global comes first: 16 bytes for Counters (4 + 3 * 4) or 2 for the
  // flags.
  EXPECT_GE(high - low, low == gTestCounters.address() ? sizeof(Counters) : 2u);
}

TEST(GuestGlobals, FixedGlobalSitsAtItsAddress) {
  EXPECT_EQ(gTestImageWord.address(), 0x82600010u);
  *gTestImageWord = 0x11223344;
  EXPECT_EQ(rex::Load<uint32_t>(0x82600010), 0x11223344u);
}

class GuestGlobalsTest : public qvr1::testing::GuestTest {};

TEST_F(GuestGlobalsTest, GlobalsStartAtZeroAndAreWrittenBigEndian) {
  EXPECT_EQ(gTestCounters->frames, 0u);
  EXPECT_EQ(gTestCounters->tasks[2], 0u);
  gTestCounters->tasks[1] = 0x01020304;
  // tasks[1] follows frames and tasks[0], at 4 + 4 = 8, and big-endian order puts the highest
  // byte, 0x01, first.
  EXPECT_EQ(rex::Load<uint8_t>(gTestCounters.address() + 8), 0x01);
  *gTestFlags = 7;
  EXPECT_EQ(*gTestFlags, 7);
}

TEST_F(GuestGlobalsTest, EveryTestStartsWithClearedGlobals) {
  // Runs after the test above in the same program: the fixture cleared what it wrote.
  EXPECT_EQ(gTestCounters->tasks[1], 0u);
  EXPECT_EQ(*gTestFlags, 0);
}

}  // namespace
