// The six direction patterns of the player's decision over the command
// state's two histories, as one table of rings (the newest entry at index 0,
// so the older ones wrap to 31 and 30) and the answers of every test.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/command/command_patterns.h"
#include "game/battle/state/fighter_work.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_region.h"

namespace {

// Writes each table row into a cleared command state in guest memory and runs all six direction
// tests on it, so a row checks the tests that must stay at 0 as well as the one that must answer
// 1. A segment pairs a direction code with its length in frames. A negative length marks a segment
// begun with button 4 held, and its size still gives the frames.
struct PatternEntry {
  int16_t code, count;
};

TEST(CommandPatternsTest, EachTestAnswersItsPattern) {
  // These values index the tests array below, so both must keep the same order.
  enum : int32_t { kHold, kHeldBack, kForward, kBack, kSideBack, kSideForward };
  struct PatternCase {
    const char* what;
    int32_t button4;
    // In the first row the three segments last 5 + 3 + 14 = 22 frames, and a counter of 22 passes
    // where 21 fails.
    int32_t counter_a, counter_b;
    std::vector<PatternEntry> ring_a;  // oldest first
    PatternEntry side;
    int32_t found;  // the test that answers 1, or -1 for none
  };
  // Many rows sit in pairs on either side of a limit. For the held back pattern the segment sizes
  // add up to 4 + 2 + 3 = 9 frames: a button 4 timer of 10 covers them, 8 does not.
  const PatternCase cases[] = {
      {"tap, tap, hold 14 frames inside the window", 0, 22, 0, {{1, 5}, {0, 3}, {1, 14}}, {0, 1}, kHold},
      {"held 13 frames", 0, 100, 0, {{1, 5}, {0, 3}, {1, 13}}, {0, 1}, -1},
      {"one frame outside the window", 0, 21, 0, {{1, 5}, {0, 3}, {1, 14}}, {0, 1}, -1},
      {"a 10-frame gap defeats the hold", 0, 100, 0, {{1, 5}, {0, 10}, {1, 20}}, {0, 1}, -1},
      {"forward tap tap on its first frame", 0, 100, 0, {{1, 5}, {0, 8}, {1, 1}}, {0, 1}, kForward},
      {"not on its second frame", 0, 100, 0, {{1, 5}, {0, 8}, {1, 2}}, {0, 1}, -1},
      {"a 9-frame gap defeats the tap tap", 0, 100, 0, {{1, 5}, {0, 9}, {1, 1}}, {0, 1}, -1},
      {"back tap tap; counts begun with button 4 read by size", 0, 100, 0, {{-1, -5}, {0, -3}, {-1, 1}}, {0, 1}, kBack},
      {"button 4 held spoils the taps", 2, 100, 0, {{1, 5}, {0, 8}, {1, 1}}, {0, 1}, -1},
      {"back, back with button 4 held, within its hold time",
       10,
       0,
       20,
       {{-1, -4}, {0, -2}, {-1, -3}},
       {0, 1},
       kHeldBack},
      {"longer than the hold time", 8, 0, 20, {{-1, -4}, {0, -2}, {-1, -3}}, {0, 1}, -1},
      {"the newest segment past the limit", 100, 0, 20, {{-1, -4}, {0, -2}, {-1, -23}}, {0, 1}, -1},
      {"a first tap begun without button 4", 100, 0, 20, {{-1, 4}, {0, -2}, {-1, -3}}, {0, 1}, -1},
      {"a side press back", 3, 0, 0, {}, {-1, 6}, kSideBack},
      {"begun with button 4, read by size", 6, 0, 0, {}, {1, -2}, kSideForward},
      {"a side held 7 frames", 3, 0, 0, {}, {-1, -7}, -1},
      {"button 4 held 7 frames", 7, 0, 0, {}, {1, 2}, -1},
  };
  qvr1::testing::GuestRegion region(sizeof(CommandState));
  CommandState& c = *rex::GuestPtr<CommandState>(region.address());
  const uint32_t command = region.address();
  int32_t (*const tests[])(uint32_t) = {CommandTestTapTapHold, CommandTestHeldBackTapTap, CommandTestForwardTapTap,
                                        CommandTestBackTapTap, CommandTestSideBack,       CommandTestSideForward};
  for (const PatternCase& pc : cases) {
    SCOPED_TRACE(pc.what);
    // Without this, a row with an empty ring would still see the taps of the row before it.
    c = CommandState{};
    c.button_timers[2] = pc.button4;
    c.frame_counter_a = pc.counter_a;
    c.frame_counter_b = pc.counter_b;
    c.forward_history_index = 0;
    for (size_t k = 0; k < pc.ring_a.size(); ++k) {
      // With three entries the oldest gets -2 & 31 = 30, the next 31 and the newest 0.
      const int32_t at = -static_cast<int32_t>(pc.ring_a.size() - 1 - k) & 31;
      c.forward_history[at] = CommandHistoryEntry{pc.ring_a[k].code, pc.ring_a[k].count};
    }
    c.side_history_index = 31;
    c.side_history[31] = CommandHistoryEntry{pc.side.code, pc.side.count};
    // A found of -1 equals no index, so all six tests must then answer 0.
    for (int32_t t = 0; t < 6; ++t) EXPECT_EQ(tests[t](command), t == pc.found ? 1 : 0) << "test " << t;
  }
}

}  // namespace
