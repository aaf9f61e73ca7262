// Screen file M's blocks: which files the loads request into which words (the
// stage row's seven, the table files with the optional ones named -1 left
// out, the head's three), refused requests kept as none, and releases that
// give back every request, handle, task and block once and clear its word,
// and leave the series' points alone.
#include "game/frontend/screen_m/screen_m_files.h"
#include "game/frontend/screen_m/screen_m_score.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/options_module.h"
#include "game/render/resources/loader_records.h"
#include "game/render/resources/pool.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/script/flow/event_resources.h"
#include "rex/cpu/registration.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/guest/test_image.h"

void ScreenMFilesTestIdle(uint32_t /*task*/) {}
REX_FUNC(ScreenMFilesTestIdle);

namespace {

using qvr1::testing::GamePool;
using qvr1::testing::LoaderPools;
using qvr1::testing::StepArguments;

class ScreenMFilesTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    qvr1::testing::TestImage image;
    // Entries 1 and 4 hold -1, so of the table ids 600 to 609 the load must skip 601 and 604.
    for (int32_t i = 0; i < kScreenMTableFiles; ++i)
      image.Word(kScreenMTableIdWords[i], i == 1 || i == 4 ? 0xFFFFFFFFu : 600u + static_cast<uint32_t>(i));
    StageInfo& row = (*gStageInfo)[kScreenMStageRow];
    for (int32_t i = 0; i < 4; ++i) row.files[i] = 500 + i;
    for (int32_t i = 0; i < 3; ++i) row.battle_files[i] = 504 + i;
    TaskSystemInit(16, 64);
    pool_.emplace();
    loader_.emplace(32, 32);
    recorder_.otherwise = qvr1::testing::kSkip;
    recorder_.stand_ins["LoaderRequest"] = [this](StepArguments a) {
      const int32_t id = std::get<int32_t>(a[0]);
      // The id is noted before the refusal is checked, so a refused file still shows up in the
      // expected request order.
      requested_.push_back(id);
      if (id == refused_) return StepValue{kLoaderNoRecord};
      return StepValue{LoaderPools::Finished()};
    };
    ScreenMReset();
    EventResourcesClear();
    EventResourcesClearB();
  }
  void TearDown() override {
    // The loader records go before the pool they were set up after.
    loader_.reset();
    pool_.reset();
    GuestTest::TearDown();
  }
  static uint32_t Task() {
    return TaskCreateNamed(rex::GuestAddressOfFunction<&ScreenMFilesTestIdle>(), 0, 0x100, 1, 1, "task");
  }
  static bool Dead(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->update == kTaskDead; }

  std::optional<GamePool> pool_;
  std::optional<LoaderPools> loader_;
  qvr1::testing::StepRecorder recorder_;
  qvr1::testing::CallsHeard calls_heard_{recorder_};
  std::vector<int32_t> requested_;
  // -1 matches none of the ids set up here, so nothing is refused until a test names a file.
  int32_t refused_ = -1;
};

TEST_F(ScreenMFilesTest, PageCsLoadRequestsTheStageRowTheTablesAndItsHead) {
  ScreenMRes& block = *gScreenMRes;
  // Word 1 is cleared first, so the 0 found after the load means that the skipped table left it
  // untouched. The 9 in the stage handle is the opposite case, a stale value which the load has to
  // clear.
  block.table_requests[1] = 0u;
  block.stage_handles[3] = 9u;
  refused_ = 669;
  ScreenMLoad();
  EXPECT_EQ(requested_, (std::vector<int32_t>{500, 501, 502, 503, 504, 505, 506, 600, 602, 603, 605, 606, 607, 608, 609,
                                              668, 667, 669}));
  EXPECT_EQ(block.table_requests[1], 0u) << "an optional table named -1 is not requested";
  EXPECT_EQ(block.table_requests[4], 0u);
  EXPECT_NE(block.table_requests[9], 0u);
  EXPECT_EQ(block.stage_handles[3], 0u);
  EXPECT_NE(block.head.requests[1], 0u);
  EXPECT_EQ(block.head.requests[2], 0u) << "a refused request is stored as none";

  // The load leaves requests behind but no handle, data block or task of its own, so one of each
  // is planted to give the release something of every kind to return.
  block.stage_handles[0] = LoaderPools::Handle(1);
  block.head.data[1] = PoolAlloc(64, 0, 0, 0);
  block.head.page_task = Task();
  // The release clears the word, so the task's address is kept here to check that the task itself
  // was killed.
  const uint32_t page = block.head.page_task;
  ScreenMRelease();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
  EXPECT_TRUE(Dead(page));
  EXPECT_EQ(GamePool::BlocksInUse(), 0);
  for (const auto& word : block.stage_requests) EXPECT_EQ(word, 0u);
  for (const auto& word : block.table_requests) EXPECT_EQ(word, 0u);
  EXPECT_EQ(block.stage_handles[0], 0u);
  EXPECT_EQ(block.head.data[1], 0u);
  EXPECT_EQ(block.head.page_task, 0u);
  ScreenMRelease();  // a second release finds nothing
}

TEST_F(ScreenMFilesTest, TheSecondBlocksReleasesGiveBackHeadAndHoldersAndKeepTheScore) {
  ScreenM2Load();
  // This block asks for the three head files alone, without stage row or tables.
  EXPECT_EQ(requested_, (std::vector<int32_t>{668, 667, 669}));
  EventResourcesB& shared = *gEventResourcesB;
  EXPECT_NE(shared.requests[0], 0u);
  ScreenMScoreBegin();
  gScreenMScore->total = 1234;
  ScreenM2Release();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(GamePool::BlocksInUse(), 0);
  EXPECT_EQ(gScreenMScore->total, 1234) << "the series' points outlive page B's release";
  EXPECT_EQ(gEventResources->unused_28, gScreenMScore.address());

  ScreenM2Load();
  const uint32_t holder = Task();
  const uint32_t child = Task();
  // The child goes into the fourth word of the holder's list at offset 80, that is at offset 92.
  // Killing the holder alone would leave this task running.
  rex::Store<uint32_t>(holder + 80 + 4 * 3, child);
  shared.screen_words[7 + 2] = holder;  // holder slot 2
  // This release covers the holders and their children as well as the head, whose requests from
  // the second load are counted below.
  ScreenM3Release();
  EXPECT_TRUE(Dead(child));
  EXPECT_TRUE(Dead(holder));
  EXPECT_EQ(shared.screen_words[7 + 2], 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
}

}  // namespace
