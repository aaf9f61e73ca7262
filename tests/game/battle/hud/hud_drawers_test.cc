// The HUD element drawers over a real renderer: the falling part of the life
// bar, the skill highlight on every icon of the selected value, the timer
// without digits, and the player counter's icon forms and place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/battle/hud/hud_drawers.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/state/battle_interface.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/guest/guest_region.h"

namespace {

using qvr1::testing::DrawnBatch;

// Each test writes the slots, layout rectangles and status fields its drawer reads, calls the
// drawer, and then takes the batches the renderer received. Taking them after each draw keeps one
// case's output apart from the next.
class HudDrawersTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    // The layout is filled first, so the rectangles a test writes afterwards replace the standard
    // ones.
    HudLayoutFill();
    std::fill_n(rex::GuestPtr<uint8_t>(setup_.address()), sizeof(HudSetupBlock), uint8_t{0});
    BattleIf().setup = setup_.address();
    BattleIf().hud_enabled = 1;
    BattleIf().hud_shown = 1;
    // The timer test writes the round timer through this address, so the value lands in the
    // interface's block and not in setup_.
    gHudResources->player_block0 = rex::GuestAddressOf(&BattleIf().player_block[0]);
    for (int32_t p = 0; p < kHudPlayers; ++p) {
      PlayerStatus& s = gBattleInterfaceBlock->status[p];
      s.player = static_cast<int16_t>(p);
      s.side = static_cast<int16_t>(p);
      s.hud_record = rex::GuestAddressOf(&BattleIf().player_block[p]);
      s.special_index = -1;
      // Both pointer sets lead to the same record, so a drawer sees the test's values whichever
      // set it goes through.
      BattleIf().status_records_a[p] = rex::GuestAddressOf(&s);
      BattleIf().status_records_b[p] = rex::GuestAddressOf(&s);
    }
  }
  static PlayerStatus& Status(int32_t p) { return gBattleInterfaceBlock->status[p]; }
  // x0, x1 of each rectangle of a batch of `count` rectangles.
  static std::vector<std::array<float, 2>> Spans(const DrawnBatch& batch, size_t count) {
    // The batch is cut into `count` equal runs of vertices, one per rectangle, in drawing order.
    // The count must therefore be the true number of rectangles and not zero: a wrong one would
    // mix the corners of neighbours. Taking the lowest and highest x makes the order of corners
    // within a rectangle irrelevant.
    std::vector<std::array<float, 2>> spans;
    const size_t per = batch.vertices.size() / count;
    for (size_t r = 0; r < count; ++r) {
      float lo = 1e9f, hi = -1e9f;
      for (size_t i = r * per; i < (r + 1) * per; ++i) {
        lo = std::min(lo, batch.vertices[i].x);
        hi = std::max(hi, batch.vertices[i].x);
      }
      spans.push_back({lo, hi});
    }
    return spans;
  }

  qvr1::testing::GuestRegion setup_{sizeof(HudSetupBlock)};
};

// The bar shows 100 points at a time, two units to a point. Life 150 with trail 180 are 50 and 80
// on the same bar, so the trail covers 100 to 160. Trail 230 is 30 on the next bar, which gives
// two pieces: 0 to 60 for the new bar and 100 to 200 for the rest of the old one. Life 100 counts
// as a full bar, not an empty one, so its second piece has no width. Side 1 mirrors this: 20 and
// 90 points become 160 and 20.
TEST_F(HudDrawersTest, TheLifeTrailCoversTheFallingPartOfTheBar) {
  using SpanList = std::vector<std::array<float, 2>>;
  struct Case {
    int32_t side;
    int16_t life, trail;
    SpanList spans;
  };
  // The bar runs from 0 to 200 on both sides; side 1 fills from its right end.
  const Case cases[] = {
      {0, 150, 180, {{100, 160}}}, {0, 150, 230, {{0, 60}, {100, 200}}},  {0, 100, 101, {{0, 2}, {200, 200}}},
      {1, 120, 190, {{20, 160}}},  {1, 150, 230, {{140, 200}, {0, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " " << c.life << " " << c.trail);
    gHudObjects->blocks_b[c.side][5] = HudRect{0.0f, 0.0f, 200.0f, 8.0f};
    gHudObjects->blocks_c[c.side][5] = HudRect{0.0f, 0.0f, 64.0f, 8.0f};
    HudSlot(c.side, 5) = HudElement{};
    Status(c.side).life_shown = c.life;
    Status(c.side).life_trail = c.trail;
    HudDrawLifeTrail(c.side);
    const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    // A trail that crosses into the next bar still comes as one batch holding both rectangles.
    ASSERT_EQ(drawn.size(), 1u);
    const SpanList spans = Spans(drawn[0], c.spans.size());
    for (size_t q = 0; q < spans.size(); ++q) {
      EXPECT_NEAR(spans[q][0], c.spans[q][0], 1e-3f) << q;  // the fractions are products of 0.01
      EXPECT_NEAR(spans[q][1], c.spans[q][1], 1e-3f) << q;
    }
  }
  // A trail not above the life draws nothing.
  Status(0).life_trail = 100;
  Status(0).life_shown = 100;
  HudDrawLifeGauge(0);
  EXPECT_TRUE(TakeDrawnBatches().empty());
}

// Entry 2 is selected and holds value 11, which entry 5 holds too, so both are marked. The
// repeated 9 shows that a duplicate of another value gets no mark.
TEST_F(HudDrawersTest, TheHighlightMarksEveryIconOfTheSelectedValue) {
  PlayerSkillRecord& copy = BattleIf().player_block[1];
  copy.skill_count = 6;
  const int16_t ids[] = {7, 9, 11, 9, 13, 11};
  for (int32_t i = 0; i < 6; ++i) {
    copy.skills[i].skill_id = ids[i];
    // Slot 30 + i is the icon of entry i. Icons stand 100 units apart, so a highlight's left edge
    // divided by 100 names its entry.
    HudElement& icon = HudSlot(1, 30 + i);
    icon = HudElement{};
    icon.corner1 = Vec4{10.0f, 10.0f, 0.0f, 1.0f};
    icon.position = Vec4{100.0f * static_cast<float>(i), 0.0f, 0.0f, 1.0f};
    icon.flags = kHudVisible;
  }
  HudSlot(1, 44) = HudElement{};
  // The highlight is 4 units wide against the icons' 10, so the spans 200 to 204 and 500 to 504
  // can only come from this slot.
  HudSlot(1, 44).corner1 = Vec4{4.0f, 4.0f, 0.0f, 1.0f};
  Status(1).entry_state = 1;
  Status(1).entry_target = 2;
  HudDrawSkillIcons(1);
  const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
  ASSERT_EQ(drawn.size(), 7u) << "six icons with their companions, then the highlights";
  EXPECT_EQ(Spans(drawn[6], 2), (std::vector<std::array<float, 2>>{{200, 204}, {500, 504}}))
      << "entries 2 and 5, none before the selected one";
}

TEST_F(HudDrawersTest, TheTimerDrawsItsDigitsOnlyForATimeLeft) {
  // The load sets this flag, and this fixture does not run the load.
  gHudResources->has_set_a = 1;
  for (int32_t slot = 54; slot <= 57; ++slot) {
    HudSlot(0, slot) = HudElement{};
    HudSlot(0, slot).corner1 = Vec4{8.0f, 8.0f, 0.0f, 1.0f};
    HudSlot(0, slot).flags = kHudVisible;
  }
  // Zero still counts as a time and draws four rectangles, as many as the slots filled above; -1
  // stands for no time and leaves one.
  for (const auto& [timer, rects] : {std::pair{int16_t{-1}, 1u}, {int16_t{0}, 4u}}) {
    rex::GuestPtr<HudSetupBlock>(gHudResources->player_block0)->round_timer = timer;
    HudDrawTimer();
    const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), 1u) << timer;
    EXPECT_EQ(drawn[0].vertices.size() % rects, 0u);
    EXPECT_EQ(Spans(drawn[0], rects).size(), rects);
  }
}

TEST_F(HudDrawersTest, APlayerCounterOfTwoShowsTheSecondIconForm) {
  Status(0).has_wins_shown = 1;
  // The icon's texels run from 32 to 48 down the image, so the form for a value of 2 starts where
  // the first one ends, one icon height of 16 lower.
  gHudObjects->blocks_c[0][60] = HudRect{0.0f, 32.0f, 16.0f, 48.0f};
  for (const auto& [value, v0] : {std::pair{int16_t{1}, 32.0f}, {int16_t{2}, 48.0f}}) {
    BattleIf().player_block[0].wins_shown = value;
    HudDrawPlayerCounter(0);
    EXPECT_EQ(HudSlot(0, 60).tex_coord0.y, v0) << value;
    EXPECT_EQ(TakeDrawnBatches().size(), 3u) << "the number, then the two icons";
  }
  // Only this flag changes, so the counter that was just drawn must now give no batch at all.
  BattleIf().hud_shown = 0;
  HudDrawPlayerCounter(0);
  EXPECT_TRUE(TakeDrawnBatches().empty());
}

TEST_F(HudDrawersTest, BothSidesPlayerCountersStandInsideTheWideFrameClearOfTheSkillWheel) {
  // The HUD's 960-wide layout of which a 16:9 frame shows 80 to 880; the
  // wheel's icons (32 x 32) turn 44 units round slot 30's offset, their labels
  // (16 x 16) 12 units further out.
  constexpr float kFrameLeft = 80.0f, kFrameRight = 880.0f, kWheelReach = 44.0f + 12.0f + 8.0f;
  // This test judges the real layout, so it writes no rectangles of its own and relies on the
  // set-up for the slots' places.
  HudResourcesSetup();
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    SCOPED_TRACE(side);
    Status(side).has_wins_shown = 1;
    BattleIf().player_block[side].wins_shown = 0;
    HudDrawPlayerCounter(side);
    const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), 3u) << "the number, then the two icons";
    // The number and both icons are joined into one bounding box, since every part of the counter
    // has to keep clear.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const DrawnBatch& batch : drawn) {
      for (const auto& v : batch.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
      }
    }
    EXPECT_GE(left, kFrameLeft);
    EXPECT_LE(right, kFrameRight);
    const Vec4& wheel = gHudObjects->blocks_a[side][30];
    // The wheel is treated as a square reaching 44 + 12 + 8 = 64 units each way from slot 30's
    // offset. Two boxes are apart as soon as they separate along one axis, so one true condition
    // is enough, and edges that just touch count as clear.
    const bool apart = right <= wheel.x - kWheelReach || left >= wheel.x + kWheelReach ||
                       bottom <= wheel.y - kWheelReach || top >= wheel.y + kWheelReach;
    EXPECT_TRUE(apart) << "the counter spans x " << left << " to " << right << ", y " << top << " to " << bottom;
  }
}

}  // namespace
