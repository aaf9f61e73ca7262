// The banner conventions on the first banners: the timed backdrop's fill and
// drain (a duration of 0 included), the status flash's timeline and its early
// end, the side swap's one exchange and its swing against a float32 model,
// the HUD fade's redirect and a fade started after the banners' reset, and
// the stop test freezing them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "game/battle/battle_tasks.h"
#include "game/battle/events/backdrop_tasks.h"
#include "game/battle/events/small_handlers.h"
#include "game/battle/hud/hud_resources.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/banner_fixture.h"
#include "tests/game/battle/events/banner_reference.h"

namespace {

using qvr1::testing::BannerTest;

constexpr float kStep = 1.0f / 11.0f;

TEST_F(BannerTest, BackdropFillsHoldsAndDrainsToItsEnd) {
  RaiseFloat(kEventTimedBackdrop, kBackdropFill, 0.0f, 4.0f);
  RunFrames(2);
  EXPECT_FLOAT_EQ(BattleIf().banner_vector.w, 0.5f);
  Stop(true);
  RunFrames(3);
  EXPECT_FLOAT_EQ(BattleIf().banner_vector.w, 0.5f);
  Stop(false);
  RunFrames(5);
  EXPECT_FLOAT_EQ(BattleIf().banner_vector.w, 1.0f);
  EXPECT_EQ(LiveTasksOfPriority(kBackdropTask.priority), 1);

  // The drain restarts the time: full alpha falling to 0 over its duration, then the task ends.
  RaiseFloat(kEventTimedBackdrop, kBackdropDrain, 0.0f, 2.0f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(BattleIf().banner_vector.w, 0.5f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(BattleIf().banner_vector.w, 0.0f);
  EXPECT_EQ(BattleIf().banner_mode, 0);
  EXPECT_EQ(BannerSlots().backdrop_task, 0u);
  RunFrames(1);
  EXPECT_EQ(LiveTasksOfPriority(kBackdropTask.priority), 0);
}

TEST_F(BannerTest, BackdropKeepsOneTaskAndRedirectsIt) {
  RaiseFloat(kEventTimedBackdrop, kBackdropFill, 0.0f, 30.0f);
  RaiseFloat(kEventTimedBackdrop, kBackdropFill, 5.0f, 40.0f);
  ASSERT_EQ(LiveTasksOfPriority(kBackdropTask.priority), 1);
  const uint32_t task = BannerSlots().backdrop_task;
  EXPECT_EQ(BattleIf().banner_mode, 1);
  EXPECT_EQ(BattleIf().banner_values[0], 5.0f);
  EXPECT_EQ(BattleIf().banner_values[1], 40.0f);

  RaiseFloat(kEventTimedBackdrop, kBackdropDrain, 0.0f, 2.0f);
  EXPECT_EQ(BannerSlots().backdrop_task, task);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, rex::GuestAddressOfFunction<&BackdropDrainTask>());

  RaiseFloat(kEventTimedBackdrop, kBackdropFill, 0.0f, 30.0f);
  RaiseFloat(kEventTimedBackdrop, kBackdropStop, 0.0f, 0.0f);
  RunFrames(1);
  EXPECT_EQ(LiveTasksOfPriority(kBackdropTask.priority), 0);
  EXPECT_EQ(BannerSlots().backdrop_task, 0u);
}

TEST_F(BannerTest, BackdropOfNoDurationGoesToItsEndValue) {
  for (const float duration : {0.0f, -3.0f}) {
    SCOPED_TRACE(duration);
    RaiseFloat(kEventTimedBackdrop, kBackdropFill, 0.0f, duration);
    RunFrames(1);
    EXPECT_FLOAT_EQ(BattleIf().banner_vector.w, 1.0f);
    RaiseFloat(kEventTimedBackdrop, kBackdropDrain, 0.0f, duration);
    RunFrames(1);
    EXPECT_FLOAT_EQ(BattleIf().banner_vector.w, 0.0f);
    EXPECT_EQ(BannerSlots().backdrop_task, 0u);
  }
}

TEST_F(BannerTest, StatusFlashTimeline) {
  Status(1).side = 0;  // the flash follows the player's side
  Raise(kEventFormChanged, 1);
  HudElement& overlay = HudSlot(0, 1);
  struct Step {
    int32_t frames;  // run before the check
    float alpha;
    int16_t override_level;
    bool visible;
  };
  // Frame n runs with the n-th call; the checks follow frames 5, 18, 30, 42, 54.
  const Step steps[] = {
      {6, 5 * kStep, 0, true},
      {13, 1.0f, static_cast<int16_t>(std::trunc(1.0f * (1 - 6 * kStep) + 255.0f * 6 * kStep)), true},
      {12, 1.0f, 255, true},
      {12, 1.0f, static_cast<int16_t>(std::trunc(255.0f * (1 - 6 * kStep) + 6 * kStep)), true},
      {12, 1.0f - 6 * kStep, 0, true},
  };
  for (const Step& step : steps) {
    RunFrames(step.frames);
    EXPECT_NEAR(overlay.colour.w, step.alpha, 1e-6f);
    EXPECT_EQ(Status(1).slot0_override, step.override_level);
    EXPECT_EQ((overlay.flags & kHudVisible) != 0u, step.visible);
  }
  EXPECT_EQ(Status(1).slot0_override_colour, 0xFFFFFF00u);
  RunFrames(6);  // frame 60 ends it
  EXPECT_EQ(overlay.flags & kHudVisible, 0u);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
}

TEST_F(BannerTest, StatusFlashEndsWhenLifeIsEmptyAndFreezesWhileStopped) {
  Raise(kEventFormChanged, 0);
  RunFrames(20);
  Stop(true);
  const int16_t held = Status(0).slot0_override;
  RunFrames(30);
  EXPECT_EQ(Status(0).slot0_override, held);
  Stop(false);
  Status(0).life_level = 2;
  RunFrames(1);
  EXPECT_EQ(Status(0).slot0_override, 0);
  EXPECT_EQ(HudSlot(0, 1).flags & kHudVisible, 0u);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
}

TEST_F(BannerTest, SideSwapExchangesOnceAndEnds) {
  const uint32_t side0 = BattleIf().status_records_b[0];
  const uint32_t side1 = BattleIf().status_records_b[1];
  Raise(kEventSidesSwapped);
  RunFrames(24);
  EXPECT_EQ(BattleIf().status_records_b[0], side0);
  // Stopped around the exchange frame: the count holds, so the exchange still comes once.
  Stop(true);
  RunFrames(5);
  EXPECT_EQ(BattleIf().status_records_b[0], side0);
  Stop(false);
  RunFrames(1);
  EXPECT_EQ(BattleIf().status_records_b[0], side1);
  EXPECT_EQ(BattleIf().status_records_b[1], side0);
  // At the top of the sine the panels stand at the centre and the entries are faded out.
  EXPECT_NEAR(HudSlot(0, 30).colour.w, 1.0f - std::sin(3.14159265f * 24.0f / 48.0f), 1e-3f);
  RunFrames(23);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSwapTask.priority), 1);
  RunFrames(1);  // the frame of count 48 ends it, the panels back home
  EXPECT_EQ(LiveTasksOfPriority(kBannerSwapTask.priority), 0);
  EXPECT_EQ(BattleIf().status_records_b[0], side1);
  EXPECT_NEAR(HudSlot(1, 26).position.x, gHudObjects->blocks_a[1][26].x, 1e-2f);
}

// The swing of every count to the bit: the sine in double rounded to single, the entries faded by 1 - s.
TEST_F(BannerTest, SideSwapSwingFollowsTheSingleRoundedSine) {
  const auto lines = qvr1::testing::BannerReferenceLines("swing");
  ASSERT_EQ(lines.size(), 49u) << "the swing reference in " << QVR1_BANNER_REFERENCE;
  Raise(kEventSidesSwapped);
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    int32_t n = 0;
    float alpha = 0.0f;
    ASSERT_TRUE(fields >> n >> alpha);
    RunFrames(1);
    for (int32_t side = 0; side < kHudPlayers; ++side) {
      for (int32_t slot = 30; slot <= 36; ++slot) EXPECT_EQ(HudSlot(side, slot).colour.w, alpha) << n << " " << slot;
    }
  }
}

TEST_F(BannerTest, SideSwapInShapeModeExchangesAtOnce) {
  BattleIf().mode = kBattleModeShapeHud;
  const uint32_t side0 = BattleIf().status_records_b[0];
  Raise(kEventSidesSwapped);
  EXPECT_NE(BattleIf().status_records_b[0], side0);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSwapTask.priority), 0);
}

}  // namespace

namespace {

using qvr1::testing::BannerTest;

// Event 6 fades slot 49 of both HUDs; a second event redirects it from where it stands.
TEST_F(BannerTest, HudFadeInOutAndRedirect) {
  constexpr int32_t kFadeEvent = 6;
  HudSlot(1, 49).colour.w = 0.0f;
  Raise(kFadeEvent, 1);
  EXPECT_EQ(Status(0).label_shown, 1);
  EXPECT_EQ(HudSlot(0, 49).batch_state, 68u);
  RunFrames(15);
  EXPECT_FLOAT_EQ(HudSlot(0, 49).colour.w, 14.0f / 15.0f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(HudSlot(1, 49).colour.w, 1.0f);
  EXPECT_EQ((HudSlot(1, 49).draw_flags >> 11) & 3u, 2u);
  EXPECT_EQ(BannerSlots().hud_fade_task, 0u);

  Raise(kFadeEvent, 0);
  const uint32_t task = BannerSlots().hud_fade_task;
  RunFrames(5);
  Stop(true);
  RunFrames(4);
  Stop(false);
  Raise(kFadeEvent, 1);  // redirected: the same task, from the current alpha
  EXPECT_EQ(BannerSlots().hud_fade_task, task);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 1);
  Raise(kFadeEvent, 0);
  RunFrames(16);
  EXPECT_EQ(Status(1).label_shown, 0) << "a fade-out ends with the slot no longer drawn";
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
}

TEST_F(BannerTest, AFadeStartedAfterTheBannersResetKeepsItsSlotWhenTheEarlierFadeEnds) {
  constexpr int32_t kFadeEvent = 6;
  HudSlot(1, 49).colour.w = 0.0f;
  Raise(kFadeEvent, 1);
  const uint32_t earlier = BannerSlots().hud_fade_task;
  RunFrames(8);
  BattleEventResetBanners(0);  // empties the slot; the earlier fade runs on
  Raise(kFadeEvent, 0);
  const uint32_t later = BannerSlots().hud_fade_task;
  ASSERT_NE(later, 0u);
  ASSERT_NE(later, earlier);
  RunFrames(8);  // the earlier fade ends
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 1);
  EXPECT_EQ(BannerSlots().hud_fade_task, later) << "the earlier fade's end leaves the later one's slot";
  Raise(kFadeEvent, 0);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 1) << "a further event redirects the later fade";
  RunFrames(16);
  EXPECT_EQ(LiveTasksOfPriority(kBannerValueTask.priority), 0);
  EXPECT_EQ(BannerSlots().hud_fade_task, 0u);
  EXPECT_EQ(Status(0).label_shown, 0) << "the fade-out ends with the slot no longer drawn";
}

}  // namespace
