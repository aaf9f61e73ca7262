// The sliding banners: the combo banner's start from two hits, its count
// saturating, its hold and its return to the hold on further counts, its end
// on the label side of side 1; the slide banners' restart in place, their
// drawing (none while the HUD is off, none on the ending frame, the frozen
// frame while stopped).
#include <gtest/gtest.h>

#include <limits>

#include "game/battle/battle_tasks.h"
#include "game/battle/events/slide_banners.h"
#include "tests/game/battle/events/banner_files_fixture.h"

namespace {

// Byte offsets into a task's own memory. The slide banner's 32-bit counter at 96 spans bytes 96 to
// 99 and so covers the combo's 16-bit counter at 98; read each offset only on the kind of task it
// belongs to.
constexpr uint32_t kComboCountWord = 98;
constexpr uint32_t kComboShownWord = 100;
constexpr uint32_t kSlideCountWord = 96;
constexpr uint32_t kEndWord = 64;
constexpr uint32_t kCurrentWord = 80;
constexpr int32_t kSlideA = 20;
constexpr int32_t kSlideB = 21;

class BannerSlideTest : public qvr1::testing::BannerFilesTest {
 protected:
  static int16_t ComboCount(uint32_t task) { return rex::Load<int16_t>(task + kComboCountWord); }
  static int32_t SlideCount(uint32_t task) { return rex::Load<int32_t>(task + kSlideCountWord); }
  // The alpha is the top byte of the packed vertex colour. Only the first vertex is read, and at()
  // throws if the batch has none.
  static uint8_t AlphaOf(const qvr1::testing::DrawnBatch& batch) {
    return static_cast<uint8_t>(batch.vertices.at(0).colour >> 24);
  }
};

TEST_F(BannerSlideTest, ComboStartsFromTwoHitsAndSaturatesItsCount) {
  struct Case {
    int32_t count;
    bool banner;
    int32_t shown;
  };
  // The shown count is capped at nine digits, so 1000000000 is the first value that gets cut, to
  // 999999999.
  const Case cases[] = {
      {1, false, 0},
      {-4, false, 0},
      {2, true, 2},
      {1000000000, true, 999999999},
      {std::numeric_limits<int32_t>::max(), true, 999999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    TaskKillGroup(0x20, 0x20000, 0);
    RunFrames(1);
    // Zeroed so that the task read below can only come from this case's own raise.
    BannerSlots() = BannerTaskSlots{};
    // The count travels as unsigned: -4 arrives as 4294967292 and gives no banner only if it is
    // compared as signed.
    Raise(kEventComboCount, 1, static_cast<uint32_t>(c.count));
    const uint32_t task = BannerSlots().combo_tasks[1];
    EXPECT_EQ(task != 0u, c.banner);
    EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), c.banner ? 1 : 0);
    if (task != 0u) {
      EXPECT_EQ(rex::Load<int32_t>(task + kComboShownWord), c.shown);
    }
  }
}

TEST_F(BannerSlideTest, ComboTrailHoldSparesAnEmptyOpponent) {
  Status(0).life_level = 2;
  Status(0).life_shown = 80;
  // A single hit shows no banner but already begins the combo: it marks player 1 as active and
  // copies the opponent's shown life, 80, into the trail.
  Raise(kEventComboCount, 1, 1);
  EXPECT_EQ(Status(0).trail_hold, 0);
  EXPECT_EQ(Status(1).combo_active, 1);
  EXPECT_EQ(Status(0).life_trail, 80);
  Status(0).life_shown = 40;
  Raise(kEventComboCount, 1, 2);  // once per combo: the trail stays where the combo began
  EXPECT_EQ(Status(0).life_trail, 80);
  EXPECT_EQ(Status(1).combo_count, 0) << "kept only in battle mode 4";
}

TEST_F(BannerSlideTest, FurtherCountsKeepSlidingOrReturnToTheHold) {
  struct Case {
    int32_t frames;  // run before the further count
    int16_t before;
    int16_t after;
  };
  const Case cases[] = {
      {5, 5, 5},     // still sliding in: left alone
      {40, 12, 12},  // holding: stays at the hold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    TaskKillGroup(0x20, 0x20000, 0);
    BannerSlots() = BannerTaskSlots{};
    Raise(kEventComboCount, 0, 2);
    const uint32_t task = BannerSlots().combo_tasks[0];
    // The counter stops at 12 during the hold, so 40 frames still read 12, while 5 frames read 5.
    RunFrames(c.frames);
    EXPECT_EQ(ComboCount(task), c.before);
    Raise(kEventComboCount, 0, 3);
    EXPECT_EQ(BannerSlots().combo_tasks[0], task);
    EXPECT_EQ(ComboCount(task), c.after);
    EXPECT_EQ(rex::Load<int32_t>(task + kComboShownWord), 3);
  }
}

TEST_F(BannerSlideTest, ANewComboWhileTheLastFadesRunsBeside) {
  Raise(kEventComboCount, 0, 4);
  const uint32_t first = BannerSlots().combo_tasks[0];
  RunFrames(12);
  Raise(kEventComboEnd, 0);
  // The end was raised at 12, so these 24 frames bring the first banner to 36, still alive but no
  // longer the one a new count updates. 13 more carry it through 48, while the newer one is only
  // reaching its hold.
  RunFrames(24);
  Raise(kEventComboCount, 0, 2);
  EXPECT_NE(BannerSlots().combo_tasks[0], first);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 2);
  RunFrames(13);  // the first reaches frame 48
  EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 1);
}

TEST_F(BannerSlideTest, ComboOnSide1EndsItsDigitsBeforeTheLabel) {
  for (const int32_t side : {0, 1}) {
    SCOPED_TRACE(side);
    TaskKillGroup(0x20, 0x20000, 0);
    BannerSlots() = BannerTaskSlots{};
    Status(0).side = static_cast<int16_t>(side);
    Raise(kEventComboCount, 0, 12);
    const uint32_t task = BannerSlots().combo_tasks[0];
    // On side 1 the digits stop one label width, 48, short of the path's end to leave room for the
    // label: an end at 600 would put them at 552. Side 0 uses the path's end as it is.
    const float end = banner_constants::kSlidePaths[0].end[side][0] - (side == 1 ? kLabelWidth[1] : 0.0f);
    EXPECT_EQ(rex::Load<float>(task + kEndWord), end);
    RunFrames(12);
    EXPECT_EQ(rex::Load<float>(task + kCurrentWord), end);
    const auto drawn = RunFrameDrawn();
    ASSERT_EQ(drawn.size(), 2u) << "the digits, then the label";
    // The label starts where the digits end: right of them on side 0, at the anchor on side 1.
    float digits_right = drawn[0].vertices[0].x;
    // Taking the extremes over all vertices keeps the check independent of the order in which a
    // quad's corners are written.
    for (const auto& v : drawn[0].vertices) digits_right = std::max(digits_right, v.x);
    float label_left = drawn[1].vertices[0].x;
    for (const auto& v : drawn[1].vertices) label_left = std::min(label_left, v.x);
    EXPECT_NEAR(label_left, digits_right, 1e-3f);
  }
}

TEST_F(BannerSlideTest, SlideRaisedAgainRestartsInPlace) {
  Raise(kSlideA, 1);
  const uint32_t task = BannerSlots().slide_a_tasks[1];
  RunFrames(20);
  EXPECT_EQ(SlideCount(task), 20);
  Raise(kSlideA, 1);
  EXPECT_EQ(BannerSlots().slide_a_tasks[1], task);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 1);
  // The raise itself resets the counter, before any frame runs, so the next frame draws step 0. A
  // fully transparent banner still gives one batch.
  EXPECT_EQ(SlideCount(task), 0);
  const auto drawn = RunFrameDrawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(AlphaOf(drawn[0]), 0) << "frame 0 again: fully transparent";
}

TEST_F(BannerSlideTest, SlideDrawsItsFramesButNotItsEnd) {
  Raise(kSlideB, 0);
  const uint32_t task = BannerSlots().slide_b_tasks[0];
  BattleIf().hud_enabled = 0;
  RunFrames(30);  // advancing unseen
  EXPECT_EQ(SlideCount(task), 30);
  BattleIf().hud_enabled = 1;
  RunFrames(5);
  Stop(true);
  // Stopping freezes the counter at 30 + 5 = 35 but not the drawing, so both frames must give a
  // batch.
  const auto held = RunFrameDrawn();
  const auto again = RunFrameDrawn();
  ASSERT_EQ(held.size(), 1u);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(held[0].vertices, again[0].vertices) << "a stopped banner draws the same frame";
  EXPECT_EQ(SlideCount(task), 35);
  Stop(false);
  RunFrames(13);  // draws t = 35 to 47
  // The counter moves on after drawing: step 47 was the last one drawn and leaves 48, which the
  // next frame finds and ends on, clearing the slot.
  EXPECT_EQ(SlideCount(task), 48);
  EXPECT_TRUE(RunFrameDrawn().empty()) << "the ending frame draws nothing";
  EXPECT_EQ(BannerSlots().slide_b_tasks[0], 0u);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 0);
}

}  // namespace
