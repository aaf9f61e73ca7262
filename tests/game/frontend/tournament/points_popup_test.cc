// The points pop-up over blocks its caller hands over: the count towards a
// target by 233 a frame with the closing sound once (up and down, a table),
// the six low digits of a larger number, a start with nothing to show, and
// a release that frees none of the caller's blocks; over its own files, a
// start while its load task lives that goes on with that task, and a release
// that closes the requests still open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/tournament/points_popup.h"
#include "game/render/shapes/shape_data.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/game/frontend/tournament/bracket_screen_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/guest/live_tasks.h"

namespace {

using qvr1::testing::BracketScreenTest;

class PointsPopupTest : public BracketScreenTest {
 protected:
  void SetUp() override {
    BracketScreenTest::SetUp();
    *gPointsPopupWork = PointsPopupWork{};
    data_ = qvr1::testing::PoolSheet({{0, 16, 16}});
    sheet_ = StoredLayoutSheet(kSheetImages);
    ShapeDataRelocate(sheet_);
  }
  void TearDown() override {
    PointsPopupRelease();
    PoolFree(data_);
    PoolFree(sheet_);
    BracketScreenTest::TearDown();
  }
  // Starts the pop-up over the test's blocks and runs until its panel shows.
  void Show(int32_t target) {
    PointsPopupPrepare(0xA000, data_, sheet_);
    PointsPopupStart(0x7000, target, 0.0f, 0.0f);
    qvr1::testing::DriveUntil([this] { Frame(); }, [] { return (PointsPopupPanelState() & 4) != 0; },
                              "the pop-up's panel");
  }
  // The glyph each digit element shows, units first; -1 for an empty element.
  std::vector<int32_t> Digits() const {
    std::vector<int32_t> digits;
    const uint32_t group = gPointsPopupWork->group;
    const uint32_t table = rex::GuestPtr<ShapeDataHeader>(rex::GuestPtr<SpriteGroup>(group)->sheet)->entries;
    for (int32_t k = 1; k <= 6; ++k) {
      if (SpriteGetStateIn(group, k) == kSpriteNone) {
        digits.push_back(-1);
        continue;
      }
      const SpriteSlot& slot = SpriteSlotAt(SpriteSlotOf(group, k, "test"));
      const uint32_t entry = rex::GuestPtr<SpriteTask>(slot.task)->entry;
      digits.push_back(static_cast<int32_t>((entry - table) / sizeof(ShapeEntry)) - 4);
    }
    return digits;
  }
  uint32_t data_ = 0, sheet_ = 0;
};

TEST_F(PointsPopupTest, TheCountStepsBy233AndEndsOnTheTargetWithOneSound) {
  Show(0);
  struct Case {
    int32_t from, to;
    std::vector<int32_t> steps;
  };
  const Case cases[] = {{0, 1000, {233, 466, 699, 932, 1000}}, {1000, 500, {767, 534, 500}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    gPointsPopupWork->shown = c.from;
    PointsPopupSetTarget(c.to, 1);
    ForgetHeard();
    std::vector<int32_t> seen;
    for (size_t f = 0; f < c.steps.size() + 2; ++f) {
      Frame();
      if (seen.empty() || seen.back() != PointsPopupShownValue()) seen.push_back(PointsPopupShownValue());
    }
    EXPECT_EQ(seen, c.steps);
    EXPECT_EQ(Played(), std::vector<int32_t>{15});
    EXPECT_EQ(gPointsPopupWork->phase, 2);
  }
  EXPECT_EQ(Digits(), (std::vector<int32_t>{0, 0, 5, -1, -1, -1}));
  PointsPopupSetTarget(1234567, 0);
  Frame();
  EXPECT_EQ(Digits(), (std::vector<int32_t>{7, 6, 5, 4, 3, 2})) << "the six low digits";
}

TEST_F(PointsPopupTest, AStartWithNothingToShowWaitsAndTheCallersBlocksStayTheirs) {
  Show(-1);
  EXPECT_EQ(gPointsPopupWork->owns_data, 0);
  for (int32_t f = 0; f < 3; ++f) Frame();
  EXPECT_EQ(Digits(), std::vector<int32_t>(6, -1)) << "nothing shown for target 0 in phase 0";
  gGameState->params_saved.points = 42;
  PointsPopupSetTarget(-1, 0);
  Frame();
  EXPECT_EQ(PointsPopupShownValue(), 42) << "the player's points at once";
  PointsPopupClear();
  PointsPopupRelease();
  EXPECT_EQ(gPointsPopupWork->group, 0u);
  EXPECT_NE(PoolBlockSize(data_), 0u) << "the caller's blocks are not freed";
}

TEST_F(PointsPopupTest, ItsOwnFilesLoadOnTheTaskThatGoesOnAsTheShowAndTheReleaseClosesTheRest) {
  OpenArchive();
  PointsPopupLoad();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 2);
  PointsPopupRelease();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0) << "the release closes the requests still open";

  PointsPopupLoad();
  PointsPopupPrepare(0xA000, 0, 0);
  const uint32_t load_task = gPointsPopupWork->task;
  ASSERT_NE(load_task, 0u);
  PointsPopupStart(0x7000, 10, 0.0f, 0.0f);
  EXPECT_EQ(gPointsPopupWork->task, load_task) << "the load task goes on as the show";
  qvr1::testing::DriveUntil([this] { Frame(); }, [] { return gPointsPopupWork->group != 0 || !PointsPopupLoadCheck(); },
                            "the pop-up's files");
  PointsPopupRelease();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(gPointsPopupWork->task, 0u);
}

}  // namespace
