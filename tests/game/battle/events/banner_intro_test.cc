// The HUD intro: the bars unroll under the white override, the gauges fill
// each to its own player's value, the skill entries fill one after another,
// a stopped battle freezes the intro, and at its end the whole HUD is
// visible and the watcher and the gauges' reactions are on.
#include <gtest/gtest.h>

#include "game/battle/battle_tasks.h"
#include "game/battle/hud/hud_resources.h"
#include "tests/game/battle/banner_fixture.h"

namespace {

class BannerIntroTest : public qvr1::testing::BannerTest {
 protected:
  void SetUp() override {
    BannerTest::SetUp();
    for (int32_t side = 0; side < kHudPlayers; ++side) {
      for (const int32_t slot : {2, 3}) gHudObjects->blocks_b[side][slot] = HudRect{10.0f, 20.0f, 110.0f, 30.0f};
      // Elements that were left shown before the intro.
      HudSlot(side, 5).flags = kHudVisible;
    }
    const int16_t life[2] = {500, 300};
    const int16_t meter[2] = {100, 400};
    for (int32_t p = 0; p < kHudPlayers; ++p) {
      for (PlayerSkillRecord* block : {&SetupBlock().players[p], &BattleIf().player_block[p]}) {
        block->health_shown = life[p];
        block->energy_shown = meter[p];
        block->skill_count = 3;
      }
    }
    gHudResources->watch_enabled = 1;
  }
  // Frames run until the intro's task is gone, at most `limit`.
  int32_t RunToEnd(int32_t limit) {
    for (int32_t frame = 1; frame <= limit; ++frame) {
      RunFrames(1);
      if (LiveTasksOfPriority(kBannerValueTask.priority) == 0) return frame;
    }
    return -1;
  }
};

TEST_F(BannerIntroTest, BuildsTheHudUpAndEndsWithEverythingShown) {
  Raise(kEventRoundIntro, 1);
  EXPECT_EQ(HudSlot(1, 5).flags & kHudVisible, 0u) << "the event hides the HUD";
  EXPECT_EQ(gHudResources->watch_enabled, 0);
  EXPECT_EQ(Status(0).entry_state, -1);

  RunFrames(1);  // state 0, then state 1 at ratio 0
  EXPECT_EQ(HudSlot(0, 2).flags & kHudVisible, kHudVisible);
  EXPECT_EQ(Status(0).slot2_override, 255);
  EXPECT_FLOAT_EQ(HudSlot(0, 2).corner1.x, 0.0f);
  EXPECT_FLOAT_EQ(HudSlot(0, 2).corner1.y, 3.0f);
  RunFrames(6);  // half of the 12 frames of state 1
  EXPECT_FLOAT_EQ(HudSlot(1, 3).corner1.x, 55.0f);

  // A stopped battle holds the intro where it is.
  Stop(true);
  RunFrames(20);
  EXPECT_FLOAT_EQ(HudSlot(1, 3).corner1.x, 55.0f);
  Stop(false);

  const int32_t frames = RunToEnd(200);
  EXPECT_GT(frames, 0);
  EXPECT_EQ(gHudResources->watch_enabled, 1);
  for (int32_t p = 0; p < kHudPlayers; ++p) {
    EXPECT_EQ(Status(p).life_rises, 1);
    EXPECT_EQ(Status(p).entry_state, 0);
    EXPECT_FLOAT_EQ(Status(p).entry_scroll, 0.0f);
    EXPECT_FLOAT_EQ(Status(p).entry_width[2], 44.0f);
    EXPECT_FLOAT_EQ(HudSlot(p, 32).colour.w, 1.0f);
  }
  EXPECT_EQ(Status(0).life_shown, 500);
  EXPECT_EQ(Status(1).life_shown, 300) << "the smaller life stops at its own value";
  for (int32_t slot = 0; slot < 75; ++slot) {
    EXPECT_EQ(HudSlot(0, slot).flags & kHudVisible, kHudVisible) << slot;
    if (slot < 50) {
      EXPECT_EQ(HudSlot(1, slot).flags & kHudVisible, kHudVisible) << slot;
    }
  }
}

TEST_F(BannerIntroTest, EntriesFillOneAfterAnother) {
  Raise(kEventRoundIntro, 1);
  // Run into the shared fill of states 5 and 6 and stop while it is partway.
  for (int32_t frame = 0; frame < 200 && !(Status(0).entry_width[0] > 0.0f && Status(0).entry_width[0] < 44.0f);
       ++frame)
    RunFrames(1);
  EXPECT_GT(Status(0).entry_width[0], Status(0).entry_width[1]);
  EXPECT_GT(Status(0).entry_width[1], Status(0).entry_width[2]);
}

}  // namespace
