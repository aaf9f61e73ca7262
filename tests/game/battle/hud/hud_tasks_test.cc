// The HUD's tasks: the set each battle mode creates, the per-start words and
// offsets, the watch task's copy of the set-up, and the statistics of battle
// mode 4.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/hud/hud_tasks.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_work.h"
#include "game/scene/flow/records/game_state.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/hud_fixture.h"

namespace {

using qvr1::testing::HeardEvents;
using qvr1::testing::HudTest;

// Adds to the HUD fixture an event recorder and known position words. Tests that need the battle
// record point gBattleWork at gBattleWorkBlock themselves, and TearDown sets the pointer back to
// 0.
class HudTasksTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    qvr1::testing::HearEveryEvent();
    // Three x, y pairs with distinct values, so a swapped pair or axis shows: the first lands in
    // offset slot 2 (7, 8), the second in slot 0 and the third in slot 1.
    const int32_t positions[6] = {7, 8, 100, 101, 200, 201};
    for (int32_t i = 0; i < 6; ++i) rex::Store<int32_t>(gGameState.address() + 1004u + 4u * i, positions[i]);
  }
  void TearDown() override {
    *gBattleWork = 0;
    HudTest::TearDown();
  }
  static std::vector<uint32_t> Priorities() {
    std::vector<uint32_t> out;
    for (const BattleTaskKind& kind : qvr1::testing::LiveBattleTasks()) out.push_back(kind.priority);
    return out;
  }
};

TEST_F(HudTasksTest, EachBattleModeCreatesItsTasks) {
  struct Case {
    int16_t mode;
    std::vector<uint32_t> priorities;
  };
  // Mode 4 adds 0x4560 and 0x4630 to mode 0's set; mode 5 has 0x45a0 in place of 0x4520.
  const Case cases[] = {
      {0, {0x4500, 0x4520, 0x45d0, 0x4610}},
      {4, {0x4500, 0x4520, 0x4560, 0x45d0, 0x4610, 0x4630}},
      {5, {0x4500, 0x45a0, 0x45d0, 0x4610}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The previous case's tasks must be gone before the next creation, or Priorities would list
    // them too.
    TaskKillGroup(0x20, 0x20000, 0);
    TaskRunAll();
    BattleIf().mode = c.mode;
    HeardEvents().clear();
    HudCreateTasks();
    EXPECT_EQ(Priorities(), c.priorities);
    ASSERT_EQ(HeardEvents().size(), 1u);
    EXPECT_EQ(HeardEvents()[0].id, kEventHudReset);
    EXPECT_EQ(BattleIf().menu_choice, kBattleMenuOpen);
    EXPECT_EQ(BattleIf().hud_offset_x[2], 7.0f);
    EXPECT_EQ(BattleIf().hud_offset_y[2], 8.0f);
    // Mode 5 leaves slots 0 and 1 at zero and takes only slot 2 from the position words.
    EXPECT_EQ(BattleIf().hud_offset_x[1], c.mode == 5 ? 0.0f : 200.0f);
    EXPECT_EQ(BattleIf().hud_offset_y[0], c.mode == 5 ? 0.0f : 101.0f);
  }
}

TEST_F(HudTasksTest, BattleMode4TakesItsOptionsAtTheStart) {
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  *gBattleWork = gBattleWorkBlock.address();
  gBattleWorkBlock->com_option_a = 2;
  gBattleWorkBlock->com_option_c = 1;
  BattleIf().mode = 4;
  HudCreateTasks();
  EXPECT_EQ(BattleIf().option[0], 2);
  EXPECT_EQ(BattleIf().option[4], 1);
}

TEST_F(HudTasksTest, TheWatchCopiesTheSetUpEvenWhileStopped) {
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  *gBattleWork = gBattleWorkBlock.address();
  gBattleWorkBlock->pause_owner = 1;
  Status(0).life_rises = 1;
  SetupBlock().players[0].health_shown = 77;
  SetupBlock().round_timer = 300;
  HudWatchTask(0);
  EXPECT_EQ(BattleIf().player_block[0].health_shown, 77);
  // The timer is read by its raw place, 128 bytes past the start of player 0's block, as a 16-bit
  // value.
  EXPECT_EQ(rex::Load<int16_t>(rex::GuestAddressOf(&BattleIf().player_block[0]) + 128), 300);
  EXPECT_EQ(Status(0).life_shown, 0) << "a stopped battle steps no status";
  gBattleWorkBlock->pause_owner = 0;
  HudWatchTask(0);
  EXPECT_EQ(Status(0).life_shown, 1);
}

TEST_F(HudTasksTest, StatisticsKeepTheBestAndCountTheirTrendsBack) {
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  *gBattleWork = gBattleWorkBlock.address();
  PlayerStatus& p = Status(0);
  p.stats_a = 10;
  p.combo_count = 12;
  // Fits an int32_t but exceeds the cap of 999999999, which both the value and its best must end
  // at.
  p.event_value_b = 1500000000;
  p.stats_c[0] = 100;
  p.stats_c[1] = 100;
  HudStatsTask(0);
  EXPECT_EQ(p.stats_a, 12);
  EXPECT_EQ(p.stats_d[0], 99) << "set to 100, then one step back";
  EXPECT_EQ(p.event_value_b, 999999999);
  EXPECT_EQ(p.stats_b, 999999999);
  // The remaining 99 steps need 99 calls; the other 21 show that the count stops at 0 and that a
  // combo equal to the best does not restart it.
  for (int32_t i = 0; i < 120; ++i) HudStatsTask(0);
  EXPECT_EQ(p.stats_d[0], 0);
  // A negative scale of one half takes 100 down to 50. The falling trend is negative and steps up
  // towards zero, so it reads -99 after this call.
  gBattleWorkBlock->fighters[0].attack_scale = -0.5f;
  HudStatsTask(0);
  EXPECT_EQ(p.stats_c[0], 50);
  EXPECT_EQ(p.stats_d[4], -99);
}

}  // namespace
