// The HUD shake and the meter level banner: the portrait's jitter against a
// Python transcription of the seeded generator, the shake's end and restart,
// the meter highlight's phases and the full meter's opening, and a falling
// level ending the highlight.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/battle/battle_tasks.h"
#include "game/battle/hud/hud_life.h"
#include "game/battle/hud/hud_resources.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/banner_fixture.h"
#include "tests/game/battle/events/banner_reference.h"

namespace {

class BannerShakeTest : public qvr1::testing::BannerTest {
 protected:
  void SetUp() override {
    BannerTest::SetUp();
    for (int32_t side = 0; side < kHudPlayers; ++side) gHudObjects->blocks_a[side][0] = Vec4{100.0f, 50.0f, 0.0f, 1.0f};
  }
};

TEST_F(BannerShakeTest, JitterFollowsTheSeededGenerator) {
  const auto lines = qvr1::testing::BannerReferenceLines("shake");
  ASSERT_FALSE(lines.empty()) << "no shake reference in " << QVR1_BANNER_REFERENCE;
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    uint32_t seed = 0;
    int32_t frame = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    ASSERT_TRUE(fields >> seed >> frame >> dx >> dy) << line;
    SCOPED_TRACE(seed);
    if (frame == 0) {
      TaskKillGroup(0x20, 0x20000, 0);
      BannerSlots() = BannerTaskSlots{};
      sdk::crt::srand(seed);
      Raise(kEventGaugeDrop, 1, 6);
    }
    RunFrames(1);
    EXPECT_EQ(float{HudSlot(1, 0).position.x}, 100.0f + static_cast<float>(dx)) << frame;
    EXPECT_EQ(float{HudSlot(1, 0).position.y}, 50.0f + static_cast<float>(dy)) << frame;
  }
}

TEST_F(BannerShakeTest, ShakeEndsHomeAndRestartsInPlace) {
  Raise(kEventGaugeDrop, 0, 3);
  EXPECT_EQ(HudSlot(0, 0).flags & kHudGlow, kHudGlow);
  const uint32_t task = BannerSlots().shake_tasks[0];
  RunFrames(2);
  Raise(kEventGaugeDrop, 0, 2);  // a second raise: same task, new limit, count from 0
  EXPECT_EQ(BannerSlots().shake_tasks[0], task);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 1);
  RunFrames(2);
  EXPECT_EQ(BannerSlots().shake_tasks[0], task);
  Stop(true);
  RunFrames(3);
  EXPECT_EQ(BannerSlots().shake_tasks[0], task) << "a stopped shake holds";
  Stop(false);
  RunFrames(1);
  EXPECT_EQ(float{HudSlot(0, 0).position.x}, 100.0f);
  EXPECT_EQ(float{HudSlot(0, 0).position.y}, 50.0f);
  EXPECT_EQ(HudSlot(0, 0).flags & kHudGlow, 0u);
  EXPECT_EQ(BannerSlots().shake_tasks[0], 0u);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
}

TEST_F(BannerShakeTest, RestartClearsTheGlowOfAKilledShake) {
  Raise(kEventGaugeDrop, 1, 30);
  RunFrames(2);
  HudRestart();  // its task kill ends the shake before the shake can clear the flag
  EXPECT_EQ(HudSlot(1, 0).flags & kHudGlow, 0u);
}

TEST_F(BannerShakeTest, MeterHighlightRunsItsPhasesAndEnds) {
  Raise(kEventMeterLevel, 0, 2, 3);
  const uint32_t task = BannerSlots().meter_level_tasks[0];
  ASSERT_NE(task, 0u);
  RunFrames(1);
  EXPECT_EQ(HudSlot(0, 23).batch_state, 72u);
  RunFrames(24);  // frame 24 opens phase 2: state 68 and the alpha ramp from its start
  EXPECT_EQ(HudSlot(0, 25).batch_state, 68u);
  EXPECT_FLOAT_EQ(HudSlot(0, 25).colour.w, 0.3f);
  Raise(kEventMeterLevel, 0, 3, 3);  // equal levels restart it in place
  EXPECT_EQ(BannerSlots().meter_level_tasks[0], task);
  RunFrames(60);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 1);
  RunFrames(1);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
  EXPECT_EQ(BannerSlots().meter_level_tasks[0], 0u);

  Raise(kEventMeterLevel, 0, 2, 3);
  Raise(kEventMeterLevel, 0, 3, 1);  // a falling level ends it
  RunFrames(1);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
  EXPECT_EQ(BannerSlots().meter_level_tasks[0], 0u);
}

TEST_F(BannerShakeTest, FullMeterOpeningWipesInSlot24) {
  SetupBlock().players[0].energy_shown = 700;
  gHudObjects->blocks_b[0][24] = HudRect{10.0f, 0.0f, 120.0f, 8.0f};
  Raise(kEventMeterLevel, 0, 6, 7);
  RunFrames(1);
  EXPECT_EQ(HudSlot(0, 23).draw_flags & 0x8000u, 0x8000u);
  EXPECT_FLOAT_EQ(HudSlot(0, 24).corner1.x, 10.0f);
  RunFrames(11);
  EXPECT_FLOAT_EQ(HudSlot(0, 24).corner1.x, 120.0f);
  EXPECT_EQ(Status(0).meter_override, 255);
  RunFrames(13);  // frame 24 resets the elements and goes on with the highlight
  EXPECT_EQ(Status(0).meter_override, 0);
  EXPECT_EQ(HudSlot(0, 23).draw_flags & 0x8000u, 0u);
  EXPECT_EQ(HudSlot(0, 25).batch_state, 68u);
}

}  // namespace
