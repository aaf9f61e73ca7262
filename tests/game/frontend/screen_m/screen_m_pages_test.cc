// Screen file M's pages through the scene flow's loads and the real scene
// dispatcher: page D hands the series' points to the battle, a hard switch
// resets the blocks and the pool, and page B still counts the points the
// battle added; page C records the position's points, builds the progress row
// for every position and starts the position's second stream at its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/core/memory/mem_heap.h"
#include "game/frontend/options_module.h"
#include "game/frontend/screen_m/screen_m_pages.h"
#include "game/frontend/screen_m/screen_m_score.h"
#include "game/platform/renderer/texture_pool.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/relocators.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow_control/scene_dispatch.h"
#include "game/script/flow/event_resources.h"
#include "rex/cpu/registration.h"
#include "tests/game/frontend/screen_m/screen_m_fixture.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using qvr1::testing::FlowCoverLine;
using qvr1::testing::Gives;
using qvr1::testing::StepArguments;

// Follows the series' points through the pages: page D publishes the record's address, the test
// writes points through that address as the battle would, a scene dispatch kills the page, and
// page B or C then takes up the pending points. The score record has to outlive the dispatch,
// while the page's own block is reset by it. Page tests loop over cases on one fixture, so each
// round clears the heard steps and scene requests first and releases its blocks last. A derived
// fixture swaps the synthetic files for those of the test game data.
class ScreenMPagesTest : public qvr1::testing::ScreenMFixture {
 protected:
  void SetUp() override {
    ScreenMFixture::SetUp();
    steps_.stand_ins.IfAsked("DecompressWorkerWait") = Gives(1u);
  }

  // Page D from the flow's load to its opening's scene request, then the battle's points and a hard switch.
  void PageDThenBattle(int32_t pending, int32_t total) {
    ClearSceneRequests();
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      EventResourcesRequestB();
      ScreenMPageDStart();
    }
    const uint32_t page_d = ScreenM2Block().head.page_task;
    // A failed ASSERT leaves this helper but not the test that called it, so the caller runs on
    // and fails again at its own checks.
    ASSERT_TRUE(RunUntil(page_d, rex::GuestAddressOfFunction<&ScreenMPageDStateIntro>()));
    ASSERT_EQ(SceneRequests(), std::vector<std::string>{"27,0"});
    // The battle reaches the record through its word only.
    ASSERT_EQ(*gScreenMPoints, gScreenMScore.address());
    // The record starts with the pending points, and the total follows 4 bytes later.
    rex::Store<int32_t>(*gScreenMPoints, pending);
    rex::Store<int32_t>(*gScreenMPoints + 4, total);
    qvr1::testing::CallsHeard calls_heard(steps_);
    // The dispatch has to happen while page D is still alive, since the checks below are that its
    // task is killed and its word cleared.
    SceneDispatch(4);
    EXPECT_EQ(Update(page_d), kTaskDead);
    EXPECT_EQ(ScreenM2Block().head.page_task, 0u) << "the dispatcher's reset forgets the page";
  }
};

TEST_F(ScreenMPagesTest, PageBCountsThePointsTheBattleAddedAfterPageDAndAHardSwitch) {
  struct Case {
    const char* name;
    int32_t pending, total;
    bool press;  // A in the tally's first frame
    int32_t frames;
    int32_t ticks;
    int32_t final_total;
  };
  // 100 points take 33 + 33 + 33 + 1, four frames. 700 points take 21 full frames for 693 and a
  // 22nd for the last 7, with ticks in frames 10 and 20. From 999990 the first 33 already reach
  // the ceiling, and the other 17 still need a second frame. The two negative values add up to
  // -4000000000, which does not fit into 32 bits, and the total must come out as 0.
  const Case cases[] = {
      {"33 a frame", 100, 0, false, 4, 0, 100},
      {"a tick every tenth frame", 700, 5, false, 22, 2, 705},
      {"held at 999,999", 50, 999990, false, 2, 0, 999999},
      {"A moves the rest at once", 700, 0, true, 1, 0, 700},
      {"nothing to count", 0, 42, false, 1, 0, 42},
      {"negative points leave the total at 0", -2000000000, -2000000000, false, 1, 0, 0},
  };
  const qvr1::testing::SoundDriverRig sound({0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps_.heard.clear();
    ClearSceneRequests();
    PageDThenBattle(c.pending, c.total);
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      ScreenM2Load();
      ScreenMPageBStart();
    }
    const uint32_t page_b = ScreenM2Block().head.page_task;
    ASSERT_TRUE(RunUntil(page_b, rex::GuestAddressOfFunction<&ScreenMPageBStateTally>()));
    // Checked before the first tally frame is run, because the tally empties this word.
    EXPECT_EQ(gScreenMScore->pending, c.pending) << "the points survived the switch";
    steps_.heard.clear();
    sound.Clear();
    ClearSceneRequests();
    std::vector<int32_t> totals;
    if (c.press) {
      // The press runs the tally's first frame, so its total is recorded here and the loop below
      // finds the page already past the tally.
      Press(PadBtnBottom);
      totals.push_back(gScreenMScore->total);
    }
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      // Stops at 100 recorded frames, well above the 22 of the longest case, so a tally that never
      // ends fails on its count.
      while (Update(page_b) == rex::GuestAddressOfFunction<&ScreenMPageBStateTally>() && totals.size() < 100) {
        Frame();
        sound.Tick(1);  // the driver's tick of the frame, as the main loop runs it
        totals.push_back(gScreenMScore->total);
      }
    }
    EXPECT_EQ(static_cast<int32_t>(totals.size()), c.frames);
    EXPECT_EQ(gScreenMScore->total, c.final_total);
    EXPECT_EQ(gScreenMScore->pending, 0);
    const std::vector<int32_t> sounds = sound.Sounds(0);
    // Sound 14 is the counting tick. Sound 15 has to be the last one heard in each case, even when
    // there was nothing to count.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 14), c.ticks);
    EXPECT_EQ(sounds.back(), 15);
    if (c.frames > 1 && !c.press) {
      // The first frame moves at most 33 points and never past the ceiling: 5 + 33 gives 38, and
      // 999990 + 33 is held at 999999. Cases that finish in one frame are left out.
      EXPECT_EQ(totals[0], std::min(999999, c.total + std::min(33, c.pending)));
    }
    qvr1::testing::CallsHeard calls_heard(steps_);
    ScreenM2Release();
    ScreenM3Release();
  }
}

TEST_F(ScreenMPagesTest, PageCBuildsTheRowForEveryPositionAndStartsItsSecondStreamAtItsFrame) {
  // Entry p - 1 is the number of frames from the input state to the second stream at position p.
  const int32_t second_frames[] = {500, 700, 700, 650, 500, 750, 830, 700, 890, 730};
  for (int32_t p = 1; p <= 10; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    steps_.heard.clear();
    ClearSceneRequests();
    for (int32_t row = 0; row < 10; ++row) {
      // A table row is 8 bytes, the first stream's number and then the second's. Position 3 reads
      // row 2 and so plays 3002 and later 4002.
      rex::Store<uint32_t>(screen_m::kStreamTable + 8 * static_cast<uint32_t>(row), 3000u + static_cast<uint32_t>(row));
      rex::Store<uint32_t>(screen_m::kStreamTable + 8 * static_cast<uint32_t>(row) + 4,
                           4000u + static_cast<uint32_t>(row));
    }
    gGameState->win_counter = p;
    *gScreenMScore = ScreenMScore{};
    // The amount differs for each position, from 31 to 40, so points left over from an earlier
    // round would not match.
    gScreenMScore->pending = 30 + p;
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      ScreenMLoad();
      ScreenMPageCStart();
    }
    const ScreenMRes& block = *gScreenMRes;
    const uint32_t page_c = block.head.page_task;
    ASSERT_TRUE(RunUntil(page_c, rex::GuestAddressOfFunction<&ScreenMPageCStateRowIn>()));
    EXPECT_EQ(gScreenMScore->position_points[p - 1], 30 + p) << "the pending points are the position's";
    EXPECT_EQ(gScreenMScore->total, 30 + p);
    for (uint32_t handle : block.stage_handles) EXPECT_NE(handle, 0u);
    for (uint32_t handle : block.table_handles) EXPECT_NE(handle, 0u);
    EXPECT_EQ(SceneRequests(), std::vector<std::string>{"28," + std::to_string(p)});
    // Each position owns two neighbouring pictures: position 1 has 0 and 1, position 3 has 4 and
    // 5.
    EXPECT_EQ(block.pair_images[0], static_cast<uint32_t>(2 * p - 2));
    EXPECT_EQ(block.pair_images[1], static_cast<uint32_t>(2 * p - 1));
    const uint32_t group = block.head.group;
    // Slots 16 to 26 hold the row and 29 to 39 the marks. At position 3, elements 0 to 2 show
    // images 60 to 62 with mark 81, and elements 3 to 10 show 73 to 80 without a mark.
    for (int32_t i = 0; i < 11; ++i) {
      EXPECT_EQ(ImageOf(group, 16 + i), i < p ? 60 + i : 70 + i) << "row element " << i;
      EXPECT_EQ(ImageOf(group, 29 + i), i < p ? 81 : -1) << "mark " << i;
    }
    // The two slots between row and marks belong to the current position: at position 3 they show
    // images 63 and 52.
    EXPECT_EQ(ImageOf(group, 27), 60 + p);
    EXPECT_EQ(ImageOf(group, 28), 49 + p);

    ASSERT_TRUE(RunUntil(page_c, rex::GuestAddressOfFunction<&ScreenMPageCStateWaitInput>()));
    // Here the page has moved on from the state checked above, in which this same slot was still
    // filled.
    EXPECT_EQ(ImageOf(group, 16 + p), -1) << "the current position's row element gives way to element 27";
    EXPECT_EQ(Heard("StreamPlay").back(), "StreamPlay(1," + std::to_string(3000 + p - 1) + ",0)");
    // The first stream is dropped from the list, so the loop below ends at the second one. Its
    // limit of 1000 lies above the longest wait, 890.
    steps_.heard.clear();
    ClearSceneRequests();
    int32_t frames = 0;
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      while (Heard("StreamPlay").empty() && frames < 1000) {
        Frame();
        ++frames;
      }
    }
    EXPECT_EQ(frames, second_frames[p - 1]);
    EXPECT_EQ(Heard("StreamPlay"), std::vector<std::string>{"StreamPlay(1," + std::to_string(4000 + p - 1) + ",0)"});
    // Start is pressed after the second stream has begun and must lead to the idle state with a
    // single cover.
    Press(PadBtnStart);
    EXPECT_EQ(Update(page_c), rex::GuestAddressOfFunction<&ScreenMPageCStateIdle>());
    EXPECT_EQ(Heard("TransitionStartCover"), std::vector<std::string>{FlowCoverLine(10)});
    qvr1::testing::CallsHeard calls_heard(steps_);
    ScreenMRelease();
    // The next position loads into the same block, so it is reset once its requests have been
    // given back.
    ScreenMReset();
  }
}

TEST_F(ScreenMPagesTest, PageCRefusesAPositionOutsideItsTablesButStillMovesTheFlowOn) {
  // 0 and 11 lie directly beside the accepted range of 1 to 10, and -3 covers a negative index.
  for (int32_t p : {0, 11, -3}) {
    SCOPED_TRACE(p);
    steps_.heard.clear();
    ClearSceneRequests();
    gGameState->win_counter = p;
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      ScreenMLoad();
      ScreenMPageCStart();
    }
    const uint32_t page_c = gScreenMRes->head.page_task;
    // No button is pressed: the page has to reach the idle state by itself, or the flow would stop
    // here.
    ASSERT_TRUE(RunUntil(page_c, kTaskIdle));
    // The refused position is still passed on unchanged as the scene's argument.
    EXPECT_EQ(SceneRequests(), std::vector<std::string>{"28," + std::to_string(p)});
    EXPECT_EQ(Heard("TransitionStartCover"), std::vector<std::string>{FlowCoverLine(10)});
    qvr1::testing::CallsHeard calls_heard(steps_);
    ScreenMRelease();
    ScreenMReset();
  }
}

// The pages over the test game data's files 665 to 669, handed out as the loader leaves them in a pool that holds
// their pictures.
class ScreenMTestGameDataTest : public ScreenMPagesTest {
 protected:
  uint32_t PoolBytes() const override { return 0x1000000; }
  void SetUp() override {
    ScreenMPagesTest::SetUp();
    RunOnceTableFill();
    TextureWorkerPoolStart(pool(), renderer_);                         // the packages' images become textures
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));  // which join the renderer's registry
    gSystem->resource_holder.object = registry_;
    steps_.stand_ins["LoaderRequest"] = [this](StepArguments arguments) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(arguments[0]);
      uint32_t request = qvr1::testing::LoaderPools::Finished();
      if (id >= 665 && id <= 669) {
        // The archive's entries are indexed by file id, and at() throws if the archive is too
        // short to hold this one.
        const std::vector<uint8_t>& file = entries_.at(static_cast<size_t>(id));
        const auto size = static_cast<uint32_t>(file.size());
        const uint32_t block = PoolAlloc(size, 0, 0, 0);
        if (block == 0) {
          ADD_FAILURE() << "the pool has no room for file " << id << " (" << size << " bytes)";
          // The page then sees an ordinary refused request, while the failure added above names
          // the file that did not fit.
          return StepValue(kLoaderNoRecord);
        }
        // Each request gets its own copy, so whatever a page changes in the block leaves entries_
        // as it was read.
        std::copy(file.begin(), file.end(), rex::GuestPtr<uint8_t>(block));
        request = qvr1::testing::LoaderPools::FinishedOwning(block);
        // The record is given the file's real size, which the plain finished requests for other
        // files do not set here.
        LoadRequestAt(request).total_bytes = static_cast<int32_t>(size);
      }
      LoadRequestAt(request).file_id = id;
      return StepValue(request);
    };
  }

  void TearDown() override {
    // The system object lets go of the registry before it is destroyed, so it never points at a
    // destroyed one.
    gSystem->resource_holder.object = 0u;
    SharedRegistryDestroy(registry_, 1);
    ScreenMPagesTest::TearDown();
  }

  const std::vector<std::vector<uint8_t>> entries_ = qvr1::testing::TestArchiveEntries("us");
  uint32_t registry_ = 0;
};

// Page C's row at the last position reads the sheet's highest images: every fight's disc, the marks of those
// played, the next fight and its glow show one.
TEST_F(ScreenMTestGameDataTest, PageCShowsItsWholeRowAtTheLastPosition) {
  constexpr int32_t kLast = screen_m::kLastPosition;
  gGameState->win_counter = kLast;
  *gScreenMScore = ScreenMScore{};
  {
    qvr1::testing::CallsHeard calls_heard(steps_);
    ScreenMLoad();
    ScreenMPageCStart();
  }
  const ScreenMRes& block = *gScreenMRes;
  ASSERT_TRUE(RunUntil(block.head.page_task, rex::GuestAddressOfFunction<&ScreenMPageCStateRowIn>()));
  const uint32_t group = block.head.group;
  // ImageOf reads through the group's record, so a missing group has to end the test here.
  ASSERT_NE(group, 0u);
  // The same image rule as in the test of every position, now looked up in the real sheet. A slot
  // whose element was not created reads as -1 and fails.
  for (int32_t i = 0; i < screen_m::kRowElements; ++i) {
    EXPECT_EQ(ImageOf(group, 16 + i), i < kLast ? 60 + i : 70 + i) << "row element " << i;
    EXPECT_EQ(ImageOf(group, 29 + i), i < kLast ? 81 : -1) << "mark " << i;
  }
  EXPECT_EQ(ImageOf(group, 27), 60 + kLast) << "the next fight";
  EXPECT_EQ(ImageOf(group, 28), 49 + kLast) << "its glow";
  qvr1::testing::CallsHeard calls_heard(steps_);
  ScreenMRelease();
  ScreenMReset();
}

}  // namespace
