// The round banner: each listed shape drawn after its black shadow, the last
// listed first, the alpha reference following the shape's alpha (saturating),
// the draw mode word put back; its life is its first listed shape's, frozen
// while stopped; a call whose first shape the HUD shape file lacks shows
// nothing. Over the test game data's HUD shape file, the decided phase's
// call is gone when the earliest result phase raises its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/control/constants.h"
#include "game/battle/hud/constants.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "tests/game/battle/events/banner_files_fixture.h"
#include "tests/game/battle/events/object_draw_recorder.h"
#include "tests/support/battle/demo_battle_hud_files.h"

namespace {

using qvr1::testing::Floats;

constexpr uint32_t kHudPassMode = 0x0003001B;
constexpr uint32_t kAlphaReferenceBits = 0xFF0;

class BannerRoundTest : public qvr1::testing::BannerFilesTest {
 protected:
  void SetUp() override {
    BannerFilesTest::SetUp();
    recorder_.emplace();
    gDrawModeWords->word[0] = kHudPassMode;
  }
  void TearDown() override {
    recorder_.reset();
    BannerFilesTest::TearDown();
  }
  // Made after the guest globals are set up, so its routines stay in the table.
  std::optional<qvr1::testing::ObjectDrawRecorder> recorder_;
};

TEST_F(BannerRoundTest, DrawsEachShapeOverItsShadowLastListedFirst) {
  Raise(kEventWinner);  // the list 91, 94, 95
  RunFrames(1);
  const auto drawn = recorder_->Take();
  ASSERT_EQ(drawn.size(), 6u);
  const int32_t order[3] = {95, 94, 91};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(order[i]);
    const auto& shadow = drawn[2 * i];
    const auto& shape = drawn[2 * i + 1];
    EXPECT_FLOAT_EQ(shape.colour.y, static_cast<float>(order[i]) / 128.0f);
    EXPECT_EQ(Floats(shadow.colour), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(shadow.position.x - shape.position.x, 4.0f);
    EXPECT_EQ(shadow.position.y - shape.position.y, 4.0f);
    EXPECT_LT(shadow.position.z, shape.position.z);
    EXPECT_EQ(shadow.batch_state, 68u);
    EXPECT_EQ((shadow.draw_flags >> 11) & 3u, 1u);
    EXPECT_EQ(shape.batch_state, 0u) << "the shape's own";
  }
  EXPECT_EQ(gDrawModeWords->word[0], kHudPassMode);
}

TEST_F(BannerRoundTest, AlphaReferenceFollowsTheShapeAndSaturates) {
  struct Case {
    float alpha;
    uint32_t reference;
  };
  const Case cases[] = {{1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {2.0f, 255}, {-1.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    PartKey(86).colour.w = c.alpha;
    Raise(9);  // the list 86
    RunFrames(1);
    const auto drawn = recorder_->Take();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].colour.w, c.alpha * 0.5f) << "the shadow";
    EXPECT_EQ((drawn[1].mode_word & kAlphaReferenceBits) >> 4, c.reference);
    EXPECT_EQ(drawn[1].mode_word & ~kAlphaReferenceBits, 0x0003000Bu) << "only the reference differs";
    TaskKillGroup(0x20, 0x20000, 0);
  }
}

TEST_F(BannerRoundTest, LivesAsLongAsItsFirstListedShape) {
  struct Case {
    const char* what;
    int32_t first_frames, first_parts, others;
    int32_t frames;
  };
  const Case cases[] = {
      {"the others longer", 5, 5, 50, 5},
      {"the others shorter", 40, 40, 3, 40},
      {"the longer of the first's two tracks", 8, 12, 3, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shape(91).frame_period = c.first_frames;
    Shape(91).part_period = c.first_parts;
    SetLength(94, c.others);
    SetLength(95, c.others);
    Raise(kEventWinner);
    RunFrames(c.frames - 1);
    EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 1);
    RunFrames(1);
    EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 0);
  }
}

TEST_F(BannerRoundTest, CallsRunApartAndAStoppedOneNeverEnds) {
  SetLength(85, 4);
  Raise(kEventFight);
  Raise(kEventFight);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 2);
  Stop(true);
  RunFrames(50);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 2);
  EXPECT_EQ(recorder_->Take().size(), 50u * 2u * 2u * 2u) << "both draw both shapes every frame";
  Stop(false);
  RunFrames(4);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 0);
}

TEST_F(BannerRoundTest, ACallWithoutItsFirstShapeShowsNothing) {
  rex::GuestPtr<ShapeDataHeader>(gHudResources->shape_data)->entry_count = 86;  // 86 and on are missing
  Raise(9);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 0);
  Raise(kEventRoundCall);  // 83 and 84 are there
  EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 1);
  gHudResources->shape_data = 0u;
  Raise(kEventRoundCall);
  EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 1);
}

// The result phase starts kShortPhaseTime frames after the decided phase at the
// earliest; each decided call of the test game data must be gone by then, or
// the winner's and the loser's calls (drawn where the decided calls are) show
// over it.
TEST_F(BannerRoundTest, TheTestGameDatasDecidedCallsEndBeforeTheResultPhasesCall) {
  std::vector<std::vector<uint8_t>> entries;
  qvr1::testing::PutDemoBattleHudFiles(entries);
  const std::vector<uint8_t>& file = entries.at(static_cast<size_t>(hud_constants::kHudFileIds[1]));
  const auto size = static_cast<uint32_t>(file.size());
  const uint32_t shapes = qvr1::testing::GamePool::Block(size);
  std::copy(file.begin(), file.end(), rex::GuestPtr<uint8_t>(shapes));
  ShapeDataRelocate(shapes);
  gHudResources->shape_data = shapes;
  constexpr auto kEarliestResult = static_cast<int32_t>(kShortPhaseTime);
  constexpr int32_t kDecidedCalls[] = {kEventDecisionFirst,     kEventDecisionFirst + 1, kEventDecisionFirst + 2,
                                       kEventDecisionFirst + 3, kEventDecisionFirst + 4, kEventGoal};
  for (const int32_t call : kDecidedCalls) {
    SCOPED_TRACE(call);
    Raise(call);
    ASSERT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 1) << "the call shows";
    RunFrames(kEarliestResult);
    EXPECT_EQ(LiveTasksOfPriority(kBannerSlideTask.priority), 0) << "the call still shows as the result's comes";
    TaskKillGroup(0x20, 0x20000, 0);
  }
  gHudResources->shape_data = 0u;
  PreparedBlocksForget(shapes, size);
  PoolFree(shapes);
}

}  // namespace
