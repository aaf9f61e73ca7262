// The life level banner: one task per player re-targeted by level, the low
// pulse against a float32 model of its sine frame by frame, the empty flash's 36 frames ending in
// one waiting task however often it is reported, and the glow once the life
// comes back, which places the player's elements anew.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "game/battle/battle_tasks.h"
#include "game/battle/hud/hud_resources.h"
#include "tests/game/battle/banner_fixture.h"
#include "tests/game/battle/events/banner_reference.h"

namespace {

class BannerLifeTest : public qvr1::testing::BannerTest {};

TEST_F(BannerLifeTest, PulseRestartsAndNormalRestores) {
  Raise(kEventLifeLevel, 0, 1);
  RunFrames(10);
  Raise(kEventLifeLevel, 0, 1);  // one task, its pulse from frame 0 again
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 1);
  RunFrames(1);
  EXPECT_FLOAT_EQ(HudSlot(0, 2).colour.y, 1.0f) << "sin(0): the resting colour";
  RunFrames(25);  // frame 25
  const float v = static_cast<float>(std::sin(static_cast<double>(3.14159265f / 100.0f * 25.0f)));
  EXPECT_NEAR(HudSlot(0, 27).colour.y, 1.0f + (0.25f - 1.0f) * v, 1e-5f);
  Raise(kEventLifeLevel, 0, 0);
  RunFrames(1);
  EXPECT_FLOAT_EQ(HudSlot(0, 27).colour.y, 1.0f);
  EXPECT_EQ(BannerSlots().life_level_tasks[0], 0u);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
}

// Every frame of the pulse and its wrap, to the bit: the sine in double rounded to single, then the colour lerp.
TEST_F(BannerLifeTest, PulseFollowsTheSingleRoundedSine) {
  const auto lines = qvr1::testing::BannerReferenceLines("pulse");
  ASSERT_EQ(lines.size(), 100u) << "the pulse reference in " << QVR1_BANNER_REFERENCE;
  Raise(kEventLifeLevel, 0, 1);
  for (int32_t frame = 0; frame <= 100; ++frame) {
    std::istringstream fields(lines[static_cast<size_t>(frame % 100)]);
    int32_t n = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    ASSERT_TRUE(fields >> n >> x >> y >> z);
    RunFrames(1);
    for (const int32_t slot : {2, 27}) {
      const Vec4& colour = HudSlot(0, slot).colour;
      EXPECT_EQ(colour.x, x) << frame;
      EXPECT_EQ(colour.y, y) << frame;
      EXPECT_EQ(colour.z, z) << frame;
    }
  }
}

TEST_F(BannerLifeTest, EmptyFlashWaitsOnceThenGlows) {
  Raise(kEventLifeLevel, 1, 2);
  EXPECT_EQ(Status(1).life_level, 2);
  RunFrames(13);
  EXPECT_EQ(Status(1).portrait_tone, 127);
  RunFrames(24);  // frame 36 ends the flash
  EXPECT_EQ(BannerSlots().life_level_tasks[1], 0u);
  const uint32_t wait = BannerSlots().spare_tasks[1];
  ASSERT_NE(wait, 0u);
  Raise(kEventLifeLevel, 1, 2);  // reported empty again: still one wait
  RunFrames(37);
  EXPECT_EQ(BannerSlots().spare_tasks[1], wait);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 1);

  // The life comes back: the live value is up while last frame's copy still shows 0.
  SetupBlock().players[1].health_shown = 40;
  RunFrames(1);
  EXPECT_EQ(BannerSlots().spare_tasks[1], 0u);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSwapTask.priority), 1);
  RunFrames(30);  // the ramp reaches 1.0 on its 31st frame
  EXPECT_EQ(LiveTasksOfPriority(kBannerSwapTask.priority), 1);
  RunFrames(1);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSwapTask.priority), 0);
}

}  // namespace
