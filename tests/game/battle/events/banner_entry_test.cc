// The skill wheel's banners: the scroll turns the shorter way and shows its
// marker, the pick waits for the wheel, hides the entries holding its skill
// on its tenth count and raises the skill banner's event, a pick of a skill
// the player does not hold is ignored, a second pick takes the slot, and the
// pick animation (as the HUD's shape animation) draws its entries' values.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_tasks.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/banner_fixture.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/events/banner_files_fixture.h"
#include "tests/game/battle/events/object_draw_recorder.h"
#include "tests/support/guest/guest_region.h"

namespace {

using qvr1::testing::HeardEvents;

class BannerEntryTest : public qvr1::testing::BannerTest {
 protected:
  void SetUp() override {
    BannerTest::SetUp();
    const int16_t skills[3] = {100, 101, 100};
    for (PlayerSkillRecord* block : {&SetupBlock().players[0], &BattleIf().player_block[0]}) {
      block->skill_count = 3;
      for (int32_t i = 0; i < 3; ++i) block->skills[i].skill_id = skills[i];
    }
    Status(0).special_index = -1;
    Status(0).entry_spacing = 1000.0f;
  }
  // Calls a wheel handler straight, as the recorder may hold the handler table.
  void Call(void (*handler)(uint32_t), uint32_t skill) {
    BattleEventArgs& event = *rex::GuestPtr<BattleEventArgs>(args_.address());
    event.word[0] = 0u;
    event.word[1] = skill;
    handler(args_.address());
  }
  // Runs frames until event 29 is heard; the number of frames run, or -1 within `limit`.
  int32_t FramesToSkillBanner(int32_t limit) {
    qvr1::testing::HearEveryEvent();
    for (int32_t frame = 1; frame <= limit; ++frame) {
      RunFrames(1);
      if (!HeardEvents().empty()) return frame;
    }
    return -1;
  }

 private:
  qvr1::testing::GuestRegion args_{sizeof(BattleEventArgs)};
};

TEST_F(BannerEntryTest, ScrollTurnsTheShorterWayAndEnds) {
  Raise(kEventEntryScroll, 0, 101);
  EXPECT_EQ(Status(0).entry_state, 1);
  EXPECT_EQ(Status(0).entry_target, 1);
  const uint32_t task = BannerSlots().entry_tasks[0];
  ASSERT_NE(task, 0u);
  RunFrames(12);  // frames 0..11: from 65536 (0 taken a period up) to 64536
  EXPECT_FLOAT_EQ(Status(0).entry_scroll, 64536.0f);
  EXPECT_FLOAT_EQ(HudSlot(0, 44).colour.w, 1.0f);
  RunFrames(12);
  EXPECT_NEAR(HudSlot(0, 44).colour.w, 0.0f, 1e-6f);
  EXPECT_EQ(Status(0).entry_state, 1);
  RunFrames(1);
  EXPECT_EQ(Status(0).entry_state, 0);
  EXPECT_EQ(Status(0).entry_skill, 0);
  EXPECT_EQ(BannerSlots().entry_tasks[0], 0u);
}

TEST_F(BannerEntryTest, PickWaitsForTheWheelThenHidesItsEntries) {
  struct Case {
    const char* what;
    int16_t target;       // the entry the wheel stands on
    int32_t scroll_runs;  // frames a scroll to entry 0 has run before the pick, -1 none
    int32_t frames;       // frames until event 29
  };
  const Case cases[] = {
      {"the wheel stands there", 0, -1, 10},
      {"another entry: its own scroll and 25 frames", 1, -1, 35},
      {"a running scroll to the entry: the frames it has left", 1, 5, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaskKillGroup(0x20, 0x20000, 0);
    BannerSlots() = BannerTaskSlots{};
    Status(0).entry_target = c.target;
    Status(0).entry_state = 0;
    HudSlot(0, 30).colour.w = HudSlot(0, 32).colour.w = HudSlot(0, 31).colour.w = 1.0f;
    if (c.scroll_runs >= 0) {
      Call(&BattleEventEntryScroll, 100);
      RunFrames(c.scroll_runs);
    }
    Call(&BattleEventEntryPick, 100);
    EXPECT_EQ(FramesToSkillBanner(60), c.frames);
    ASSERT_EQ(HeardEvents().size(), 1u);
    EXPECT_EQ(HeardEvents()[0].id, kEventSkillBanner);
    EXPECT_EQ(HeardEvents()[0].words[0], 0u);
    EXPECT_EQ(HeardEvents()[0].words[1], 100u);
    EXPECT_EQ(HudSlot(0, 30).colour.w, 0.0f);
    EXPECT_EQ(HudSlot(0, 32).colour.w, 0.0f);
    EXPECT_EQ(HudSlot(0, 31).colour.w, 1.0f) << "entry 1 holds another skill";
    RunFrames(3);  // without the shape file's animation the pick ends soon after
    EXPECT_EQ(Status(0).entry_state, 0);
    EXPECT_EQ(BannerSlots().entry_tasks[0], 0u);
  }
}

TEST_F(BannerEntryTest, PickOfASkillNotHeldIsIgnored) {
  Status(0).special_index = 2;  // the look-up falls back to entry 2, which holds 100
  Raise(kEventEntryPick, 0, 555);
  EXPECT_EQ(BannerSlots().entry_tasks[0], 0u);
  EXPECT_EQ(LiveTasksOfPriority(kBannerPickTask.priority), 0);
  Status(0).entry_state = -1;  // and nothing at all while the intro runs
  Raise(kEventEntryPick, 0, 100);
  EXPECT_EQ(LiveTasksOfPriority(kBannerPickTask.priority), 0);
}

TEST_F(BannerEntryTest, SecondPickTakesTheSlot) {
  Status(0).entry_target = 0;
  Raise(kEventEntryPick, 0, 100);
  RunFrames(2);
  Raise(kEventEntryPick, 0, 100);
  const uint32_t second = BannerSlots().entry_tasks[0];
  RunFrames(9);  // the first ends and leaves the state to the second
  EXPECT_EQ(BannerSlots().entry_tasks[0], second);
  EXPECT_EQ(LiveTasksOfPriority(kBannerPickTask.priority), 1);
}

class BannerPickDrawTest : public qvr1::testing::BannerFilesTest {
 protected:
  void SetUp() override {
    BannerFilesTest::SetUp();
    recorder_.emplace();
  }
  void TearDown() override {
    recorder_.reset();
    BannerFilesTest::TearDown();
  }
  std::optional<qvr1::testing::ObjectDrawRecorder> recorder_;
};

// The animations' part keys carry a texture rectangle: the evaluated values
// must land in their own areas, not in the binding beside them, so each draw
// shows its entry's colour.
TEST_F(BannerPickDrawTest, ShapeValuesStayInTheirAreas) {
  struct Case {
    const char* what;
    void (*start)();
    std::vector<int32_t> entries;  // of the draws, in order
  };
  const Case cases[] = {
      {"the pick over entries 1 and 2", [] { Raise(kEventEntryPick, 0, kSkill); }, {80, 80}},
      {"the HUD's shape animation",
       [] { BattleTaskCreate(rex::GuestAddressOfFunction<&HudShapeTask>(), kHudShapeTask, "HudShape"); },
       {78, 79}},
  };
  for (const int32_t entry : {78, 79, 80}) {
    for (int32_t i = 0; i < 4; ++i) PartKey(entry).tex_rect[i] = 8.0f * static_cast<float>(i + 1);
  }
  Status(0).entry_target = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaskKillGroup(0x20, 0x20000, 0);
    BannerSlots() = BannerTaskSlots{};
    c.start();
    RunFrames(1);
    const auto drawn = recorder_->Take();
    ASSERT_EQ(drawn.size(), c.entries.size());
    for (size_t i = 0; i < drawn.size(); ++i)
      EXPECT_FLOAT_EQ(drawn[i].colour.y, static_cast<float>(c.entries[i]) / 128.0f) << i;
  }
}

}  // namespace
