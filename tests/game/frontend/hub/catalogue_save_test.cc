// Sub-screen D's record write and save over the real system dialog and save
// layer (the content in a temporary folder): the chosen skill is stocked and
// the draw's stocks cleared in the saved copy; outcomes -1, 2 and 3 drop the
// copy, any other commits it; only outcome 1 plays the closing scene. A copy
// that does not unseal and a save without a pool block leave the live record
// as it was and go back to the catalogue. The reward cursor's two bars stand
// beside the row of its cursor, into the recording renderer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/hub/catalogue/catalogue_browse.h"
#include "game/frontend/hub/catalogue/catalogue_draws.h"
#include "game/frontend/hub/catalogue/catalogue_records.h"
#include "game/frontend/hub/catalogue/catalogue_reward.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/render/resources/pool.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_states.h"
#include "tests/game/frontend/hub/hub_save_fixture.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"

namespace {

constexpr int16_t kChosen = 210;

class CatalogueSaveTest : public qvr1::testing::HubSaveTest {
 protected:
  void SetUp() override {
    HubSaveTest::SetUp();
    SaveRecord& r = *rex::GuestPtr<SaveRecord>(record_.address());
    for (int32_t id = catalogue::kDrawEntrySkill; id <= catalogue::kLastRequiredSkill; ++id) r.params_progress[id] = 1;
    r.fighter_mask = 0x7FFFFF;
    (*ScreenDRewardIds)[0] = 205;
    (*ScreenDRewardIds)[1] = kChosen;
    (*ScreenDRewardIds)[2] = 220;
    main_ = TaskCreateNamed(SaveState<&StubNoOp>(), 0, 0xA000, 2, 0x100000, catalogue::kMainName);
  }
  void TearDown() override {
    ScreenDRelease();
    (*HubPlayerRecords)[1] = 0u;
    HubSaveTest::TearDown();
  }
  TaskRecord& Main() const { return *rex::GuestPtr<TaskRecord>(main_); }
  // Runs the record write on the second reward until the task leaves the save's states.
  void WriteRecord(int32_t outcome) {
    Main().update = SaveState<&ScreenDStateRecordWrite>();
    ScreenDWorkOf(main_).frames = 1;
    ScreenDWorkOf(main_).cursor = 1;
    Frame();
    for (int frame = 0; frame < 400 && Main().update == SaveState<&ScreenDStateSaveResult>(); ++frame) {
      if (outcome != 0) gDialog->outcome = outcome;
      Frame();
    }
  }

  uint32_t main_ = 0;
};

TEST_F(CatalogueSaveTest, OutcomesCommitOrDropTheChoiceAndOnlyASavedOnePlaysTheClosingScene) {
  const std::vector<uint8_t> before = RecordBytes();
  struct Case {
    int32_t outcome;  // 0: the dialog runs to its own end
    bool committed, scene;
  };
  const Case cases[] = {{0, true, true}, {2, false, false}, {3, false, false}, {-1, false, false}, {4, true, false}};
  for (const Case& c : cases) {
    std::memcpy(rex::GuestPtr<uint8_t>(record_.address()), before.data(), kSaveRecordSize);
    WriteRecord(c.outcome);
    EXPECT_EQ(gDialog->kind, kDialogNone) << c.outcome;
    EXPECT_EQ(*ScreenDPoolBlock, 0u) << c.outcome;
    const std::vector<uint8_t> now = RecordBytes();
    if (c.committed) {
      EXPECT_EQ(now[offsetof(SaveRecord, params_progress) + kChosen], 1) << c.outcome;
      for (int32_t id = catalogue::kDrawEntrySkill; id <= catalogue::kLastRequiredSkill; ++id) {
        EXPECT_EQ(now[offsetof(SaveRecord, params_progress) + id], 0) << c.outcome << " " << id;
      }
    } else {
      EXPECT_EQ(now, before) << c.outcome;
    }
    EXPECT_EQ(Main().update, c.scene ? SaveState<&ScreenDStateScriptStart>() : SaveState<&ScreenDStateReturn>())
        << c.outcome;
    EXPECT_EQ(ScreenDWorkOf(main_).frames, catalogue::kCoverFrames) << c.outcome;
  }
}

TEST_F(CatalogueSaveTest, AFailedUnsealOrNoPoolBlockKeepsTheLiveRecordAndGoesBack) {
  qvr1::testing::LogCapture log;
  const std::vector<uint8_t> before = RecordBytes();
  Main().update = SaveState<&ScreenDStateRecordWrite>();
  ScreenDWorkOf(main_).frames = 1;
  Frame();
  ASSERT_NE(*ScreenDPoolBlock, 0u);
  rex::GuestPtr<uint8_t>(*ScreenDPoolBlock)[400] ^= 0x5A;  // damaged while the dialog ran
  gDialog->outcome = 1;
  Frame();
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_TRUE(log.ContainsPrefix("menu hub: the saved copy of the player record does not unseal"));
  EXPECT_EQ(Main().update, SaveState<&ScreenDStateReturn>());

  std::vector<uint32_t> blocks;
  while (const uint32_t block = PoolAllocTagged(kSaveRecordSize, 0, "filler", 1)) blocks.push_back(block);
  Main().update = SaveState<&ScreenDStateRecordWrite>();
  ScreenDWorkOf(main_).frames = 1;
  Frame();
  for (uint32_t block : blocks) PoolFree(block);
  EXPECT_EQ(gDialog->kind, kDialogNone);
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_EQ(Main().update, SaveState<&ScreenDStateReturn>());
}

TEST_F(CatalogueSaveTest, TheRewardCursorsBarsStandBesideItsRow) {
  TakeDrawnBatches();
  struct Case {
    int32_t row, count;
    float y;  // from the list's origin (no sprite sheet here: the origin is 0)
  };
  for (const Case& c : {Case{0, 1, -16.0f}, Case{0, 3, -56.0f}, Case{2, 3, 24.0f}}) {
    ScreenDWorkOf(main_).cursor = c.row;
    ScreenDWorkOf(main_).count = c.count;
    ScreenDRewardCursorDraw(main_, 0);
    const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
    ASSERT_EQ(batches.size(), 1u) << c.row << " of " << c.count;
    const std::vector<qvr1::testing::DrawnVertex>& v = batches[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].y, c.y) << c.row << " of " << c.count;
    EXPECT_FLOAT_EQ(v[1].y, c.y + catalogue::kCursorHeight);
    EXPECT_FLOAT_EQ(v[0].x, -catalogue::kCursorLeft);
    EXPECT_FLOAT_EQ(v[2].x, catalogue::kCursorWidth - catalogue::kCursorLeft);
    EXPECT_FLOAT_EQ(v[2].y, c.y);
  }
}

}  // namespace
