// The skill banner: its four pieces laid out around the skill's entry on
// either side, no banner for a skill without an image or an entry the HUD
// lacks, the icons' fade (the banner's own entry whatever it holds) and their
// restoring, and a second banner taking over the drawing while both end at
// their own frame 96.
#include <gtest/gtest.h>

#include <optional>

#include "game/battle/battle_tasks.h"
#include "game/battle/hud/hud_resources.h"
#include "tests/game/battle/events/banner_files_fixture.h"
#include "tests/game/battle/events/object_draw_recorder.h"

namespace {

using qvr1::testing::Floats;
using Quad = std::array<float, 4>;

constexpr int32_t kStepsOfEleven = 11;

class BannerSkillTest : public qvr1::testing::BannerFilesTest {
 protected:
  void SetUp() override {
    BannerFilesTest::SetUp();
    recorder_.emplace();
  }
  static float IconAlpha(int32_t entry) { return HudSlot(0, 30 + entry).colour.w; }
  static float LabelAlpha(int32_t entry) { return HudSlot(0, 37 + entry).colour.w; }
  void TearDown() override {
    recorder_.reset();
    BannerFilesTest::TearDown();
  }
  // Made after the guest globals are set up, so its routines stay in the table.
  std::optional<qvr1::testing::ObjectDrawRecorder> recorder_;
};

TEST_F(BannerSkillTest, PiecesFrameTheImageBesideTheEntry) {
  for (const int32_t side : {0, 1}) {
    SCOPED_TRACE(side);
    Status(0).side = static_cast<int16_t>(side);
    HudElement& anchor = HudSlot(side, 31);
    anchor.position = Vec4{200.0f, 100.0f, 0.0f, 1.0f};
    anchor.flags = kHudOffsetX;
    HudElementPlayer(anchor) = 0;
    BattleIf().hud_offset_x[0] = 10.0f;
    gHudObjects->blocks_b[side][46] = HudRect{-8.0f, -12.0f, 0.0f, 12.0f};
    gHudObjects->blocks_b[side][48] = HudRect{0.0f, -12.0f, 8.0f, 12.0f};
    Raise(kEventSkillBanner, 0, kSkill, 1);
    const float half = side == 0 ? kSkillWidth / 2.0f : -kSkillWidth / 2.0f;
    const Quad at{210.0f + half, 100.0f, 0.0f, 1.0f};
    for (const int32_t slot : {45, 46, 47, 48}) EXPECT_EQ(Floats(HudSlot(side, slot).position), at) << slot;
    EXPECT_EQ(Floats(HudSlot(side, 46).corner0), (Quad{-8.0f - half, -12.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Floats(HudSlot(side, 48).corner1), (Quad{8.0f + half, 12.0f, 0.0f, 1.0f}));
    const Quad image0{-kSkillWidth / 2.0f, -kSkillHeight / 2.0f, 0.0f, 1.0f};
    const Quad image1{kSkillWidth / 2.0f, kSkillHeight / 2.0f, 0.0f, 1.0f};
    for (const int32_t slot : {45, 47}) {
      EXPECT_EQ(Floats(HudSlot(side, slot).corner0), image0) << slot;
      EXPECT_EQ(Floats(HudSlot(side, slot).corner1), image1) << slot;
    }
    EXPECT_EQ(HudSlot(side, 45).texture_index, 3);
    EXPECT_EQ(Floats(HudSlot(side, 45).tex_coord1), (Quad{kSkillWidth, kSkillHeight, 1.0f, 1.0f}));
  }
}

TEST_F(BannerSkillTest, NoBannerWithoutAnImageOrAnEntry) {
  HudSlot(0, 45).position = Vec4{1.0f, 2.0f, 3.0f, 4.0f};
  const uint32_t common = gHudResourceHandles->slot[kHudCommonSlot].data;
  gHudResourceHandles->slot[kHudCommonSlot].data = 0u;
  Raise(kEventSkillBanner, 0, kSkill, 1);
  gHudResourceHandles->slot[kHudCommonSlot].data = common;
  Raise(kEventSkillBanner, 0, kSkill, 7);  // past the wheel's seven entries
  Raise(kEventSkillBanner, 0, kSkill, static_cast<uint32_t>(-1));
  EXPECT_EQ(LiveTasksOfPriority(kBannerSkillTask.priority), 0);
  EXPECT_EQ(BannerSlots().skill_tasks[0], 0u);
  EXPECT_EQ(Floats(HudSlot(0, 45).position), (Quad{1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST_F(BannerSkillTest, IconsFadeInOverTheLastTwelveFramesAndAreRestored) {
  Status(0).entry_skill = kSkill;
  for (int32_t entry = 0; entry < 3; ++entry) HudSlot(0, 30 + entry).colour.w = HudSlot(0, 37 + entry).colour.w = 0.0f;
  SetupBlock().players[0].skills[1].skill_id = 55;  // the banner's own entry no longer holds the skill
  Raise(kEventSkillBanner, 0, kSkill, 1);
  RunFrames(84);
  EXPECT_EQ(IconAlpha(1), 0.0f);
  RunFrames(7);  // frames 84 to 90
  EXPECT_FLOAT_EQ(IconAlpha(1), 6.0f / kStepsOfEleven) << "its own entry fades whatever it holds";
  EXPECT_FLOAT_EQ(LabelAlpha(2), 6.0f / kStepsOfEleven);
  EXPECT_EQ(IconAlpha(0), 0.0f) << "entries before the banner's are left alone";
  RunFrames(5);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSkillTask.priority), 1);
  RunFrames(1);  // frame 96 ends it
  EXPECT_EQ(LiveTasksOfPriority(kBannerSkillTask.priority), 0);
  EXPECT_EQ(IconAlpha(2), 1.0f);
  EXPECT_FLOAT_EQ(IconAlpha(1), 1.0f) << "from its last fade step";
  EXPECT_EQ(BannerSlots().skill_tasks[0], 0u);
  EXPECT_EQ(Status(0).entry_skill, 0);
}

TEST_F(BannerSkillTest, OnlyTheNewestDrawsAndEachEndsAtItsOwnFrame96) {
  Status(0).entry_skill = kSkill;
  Raise(kEventSkillBanner, 0, kSkill, 1);
  RunFrames(1);
  ASSERT_EQ(recorder_->Take().size(), 4u) << "the pieces, then the image";
  RunFrames(9);
  Raise(kEventSkillBanner, 0, kSkill, 2);
  const uint32_t newer = BannerSlots().skill_tasks[0];
  recorder_->Take();
  RunFrames(1);
  const auto drawn = recorder_->Take();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_FLOAT_EQ(drawn[0].colour.y, 82.0f / 128.0f);
  EXPECT_FLOAT_EQ(drawn[3].colour.y, 81.0f / 128.0f);
  RunFrames(86);  // the first ends at its frame 96, leaving the slot to the newer
  EXPECT_EQ(LiveTasksOfPriority(kBannerSkillTask.priority), 1);
  EXPECT_EQ(BannerSlots().skill_tasks[0], newer);
  EXPECT_EQ(Status(0).entry_skill, kSkill);
  RunFrames(10);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSkillTask.priority), 0);
  EXPECT_EQ(BannerSlots().skill_tasks[0], 0u);
}

TEST_F(BannerSkillTest, WithTheHudOffItRunsUnseen) {
  BattleIf().hud_enabled = 0;
  Raise(kEventSkillBanner, 0, kSkill, 1);
  RunFrames(96);
  EXPECT_TRUE(recorder_->Take().empty());
  RunFrames(1);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSkillTask.priority), 0);
  EXPECT_EQ(IconAlpha(2), 1.0f);
}

}  // namespace
