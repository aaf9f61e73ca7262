// The battle events' handler table and its small handlers: every id reaches a
// handler, the combo's count and end, the HUD switch, the status values, the
// banner slots' reset.
#include <gtest/gtest.h>

#include <bit>
#include <optional>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/hud_fixture.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using qvr1::testing::HudTest;

class HudEventsTest : public HudTest {
 protected:
  // The battle menu that event 22 opens plays its sound on the rig's driver.
  void SetUp() override {
    HudTest::SetUp();
    sound_.emplace(std::initializer_list<int32_t>{0});
  }
  void TearDown() override {
    sound_.reset();
    HudTest::TearDown();
  }
  std::optional<qvr1::testing::SoundDriverRig> sound_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

TEST_F(HudEventsTest, EveryIdReachesAHandler) {
  qvr1::testing::GuestRegion request(sizeof(BattleMenuRequest));
  for (int32_t id = 0; id < kBattleEventCount; ++id) {
    SCOPED_TRACE(id);
    const uint32_t word0 = id == kEventMenuOpen ? request.address() : (id == kEventTimedBackdrop ? 0u : 1u);
    BattleRaiseEvent(id, ByValueWords(word0, 2), ByValueWords(3));
    EXPECT_EQ(*gBattleEventId, id);
    EXPECT_NE(uint32_t{gBattleEventHandlers->slots[id]}, 0u);
  }
}

TEST_F(HudEventsTest, TheRoundFlagSwitchesTheHud) {
  for (const uint32_t flag : {1u, 0u, 7u}) {
    BattleRaiseEventValue(kEventRoundFlag, flag);
    EXPECT_EQ(BattleIf().hud_enabled, flag != 0 ? 1 : 0) << flag;
  }
}

TEST_F(HudEventsTest, AComboHoldsTheOpponentsTrailUntilItEnds) {
  BattleIf().mode = kBattleModeOptions;  // the count is kept for battle mode 4's statistics
  Status(0).life_shown = 300;
  BattleRaiseEvent(kEventComboCount, ByValueWords(1, 7), 0);
  EXPECT_EQ(Status(1).combo_active, 1);
  EXPECT_EQ(Status(1).combo_count, 7);
  EXPECT_EQ(Status(0).trail_hold, 1);
  EXPECT_EQ(Status(0).life_trail, 300) << "the trail starts where the life stands";

  // The combo banner's record: its hold flag is released by the end.
  qvr1::testing::GuestRegion banner(256);
  BannerSlots().combo_tasks[1] = banner.address();
  BattleRaiseEventValue(kEventComboEnd, 1);
  EXPECT_EQ(Status(1).combo_active, 0);
  EXPECT_EQ(Status(1).combo_count, 0);
  EXPECT_EQ(Status(0).trail_hold, 0);
  EXPECT_EQ(rex::Load<uint8_t>(banner.address() + 97), 1);
  EXPECT_EQ(BannerSlots().combo_tasks[1], 0u);

  // A second end, with the banner gone, only clears the fields.
  Status(1).combo_count = 3;
  BattleRaiseEventValue(kEventComboEnd, 1);
  EXPECT_EQ(Status(1).combo_count, 0);
  EXPECT_EQ(BannerSlots().combo_tasks[1], 0u);
}

TEST_F(HudEventsTest, StatusValuesAndLifeLevelGoToTheNamedPlayer) {
  BattleRaiseEvent(kEventStatusValues, ByValueWords(0, 250), ByValueWords(900));
  EXPECT_EQ(Status(0).event_value_a, 250);
  EXPECT_EQ(Status(0).event_value_b, 900);
  EXPECT_EQ(Status(1).event_value_a, 0);
  BattleRaiseEvent(kEventLifeLevel, ByValueWords(1, 2), 0);
  EXPECT_EQ(Status(1).life_level, 2);
  // A player word outside 0..1 touches nothing.
  BattleRaiseEvent(kEventStatusValues, ByValueWords(5, 1), ByValueWords(1));
  EXPECT_EQ(Status(0).event_value_a, 250);
}

TEST_F(HudEventsTest, TheResetEmptiesEveryBannerSlot) {
  auto* words = reinterpret_cast<rex::be<uint32_t>*>(&BannerSlots());
  for (int32_t i = 0; i < 21; ++i) words[i] = 0x1000u + i;
  BattleRaiseEventValue(kEventHudReset, 0);
  for (int32_t i = 0; i < 21; ++i) EXPECT_EQ(words[i], 0u) << i;
}

}  // namespace
