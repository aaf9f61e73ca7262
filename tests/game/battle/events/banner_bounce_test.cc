// The flash-and-bounce of the three number displays and the round timer's
// colour fade: their first, peak and last frames, one task per raise, the
// stop test holding them, the later of two raises winning and a raise
// naming no player refused.
#include <gtest/gtest.h>

#include <functional>

#include "game/battle/battle_tasks.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "tests/game/battle/banner_fixture.h"

namespace {

using qvr1::testing::BannerTest;

struct BounceTarget {
  const char* name;
  int32_t event;
  uint32_t word0;
  std::function<int16_t()> flash;
  std::function<float()> offset;
};

const BounceTarget kBounceTargets[] = {
    {"value of player 1", kEventValueFell, 1, [] { return int16_t{StatusOfPlayer(1)->counter_override}; },
     [] { return float{StatusOfPlayer(1)->counter_offset_y}; }},
    {"group B", kEventGroupBFell, 0, [] { return int16_t{gHudResources->group_b_override}; },
     [] { return float{gHudResources->group_b_time}; }},
    {"group C", kEventGroupCFell, 0, [] { return int16_t{gHudResources->group_c_override}; },
     [] { return float{gHudResources->group_c_time}; }},
};

TEST_F(BannerTest, BounceFlashesSwingsAndComesToRest) {
  for (const BounceTarget& target : kBounceTargets) {
    SCOPED_TRACE(target.name);
    Raise(target.event, target.word0);
    RunFrames(1);
    EXPECT_EQ(target.flash(), 0);
    EXPECT_EQ(target.offset(), 0.0f);
    // Frame 5 is the bounce's first crest: a quarter unit per frame left (25) and the flash at sin(pi / 3).
    RunFrames(5);
    EXPECT_FLOAT_EQ(target.offset(), 6.25f);
    EXPECT_EQ(target.flash(), 220);
    Stop(true);
    RunFrames(4);
    EXPECT_FLOAT_EQ(target.offset(), 6.25f);
    Stop(false);
    RunFrames(23);
    EXPECT_NE(target.offset(), 0.0f);
    EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 1);
    RunFrames(1);  // the thirtieth step leaves the display at rest and ends the task
    EXPECT_EQ(target.flash(), 0);
    EXPECT_EQ(target.offset(), 0.0f);
    RunFrames(1);
    EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
  }
}

TEST_F(BannerTest, EveryBounceRaiseRunsItsOwnTaskAndTheLaterOneWins) {
  Raise(kEventValueFell, 2);  // no such player: refused
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
  Raise(kEventValueFell, 0);
  RunFrames(25);
  Raise(kEventValueFell, 0);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 2);
  RunFrames(5);  // the first ends here, zeroing before the second writes its frame 4
  EXPECT_NE(float{StatusOfPlayer(0)->counter_offset_y}, 0.0f);
  RunFrames(1);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 1);
}

TEST_F(BannerTest, TimerFadeGoesFromWarnToFlashAndStays) {
  namespace hk = hud_constants;
  Raise(kEventTimerOut);
  RunFrames(1);
  EXPECT_EQ(HudSlot(0, 54).colour.y, hk::kHudColourWarn.g);
  EXPECT_FLOAT_EQ(HudSlot(0, 56).colour.w, hk::kHudFractionAlpha);
  RunFrames(10);  // halfway: frame 10 of 20
  EXPECT_FLOAT_EQ(HudSlot(0, 54).colour.y, (hk::kHudColourWarn.g + hk::kHudColourFlash.g) / 2.0f);
  EXPECT_FLOAT_EQ(HudSlot(0, 54).colour.w, (hk::kHudColourWarn.a + hk::kHudColourFlash.a) / 2.0f);
  EXPECT_FLOAT_EQ(HudSlot(0, 56).colour.y, HudSlot(0, 54).colour.y);
  EXPECT_FLOAT_EQ(HudSlot(0, 56).colour.w, (hk::kHudFractionAlpha + hk::kHudColourFlash.a) / 2.0f);
  RunFrames(10);  // frame 20 reaches the flash colour; its count passes the length and the task ends
  EXPECT_FLOAT_EQ(HudSlot(0, 54).colour.y, hk::kHudColourFlash.g);
  EXPECT_FLOAT_EQ(HudSlot(0, 56).colour.w, hk::kHudColourFlash.a);
  RunFrames(1);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
  EXPECT_FLOAT_EQ(HudSlot(0, 54).colour.y, hk::kHudColourFlash.g);
}

}  // namespace
