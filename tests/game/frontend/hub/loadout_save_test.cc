// The save flow of the menu hub's screens, with sub-screen B's outcomes, over
// the real system dialog and save layer (the content in a temporary folder;
// the large menu's fixture gives the task manager, pool and message window the
// dialog draws with): a saved record is committed, a declined one puts the
// loadouts back as they were when B opened, cancelling stays in B; leaving
// from browsing saves only an edit or a change of the shown character; a copy that
// does not unseal leaves the live record byte for byte; a save without a pool
// block opens no dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/hub/hub_frame.h"
#include "game/frontend/hub/hub_save_flow.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/loadout/loadout_browse.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_setup.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/scene_join.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/save_record.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_states.h"
#include "tests/game/frontend/hub/hub_save_fixture.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"

namespace {

constexpr uint32_t kLoadoutsAt = offsetof(SaveRecord, progress_extra);

class LoadoutSaveTest : public qvr1::testing::HubSaveTest {
 protected:
  void SetUp() override {
    HubSaveTest::SetUp();
    PlayerLoadouts& snapshot = *ScreenBSnapshot;
    PlayerLoadouts& live = Loadouts();
    snapshot.character = 5;
    live.character = 7;
    for (int32_t c = 0; c < kHubCharacters; ++c) {
      for (int32_t k = 0; k < kLoadoutSlots; ++k) {
        snapshot.loadouts[c][k] = static_cast<int16_t>(k < 2 ? c + k : kLoadoutEmpty);
        live.loadouts[c][k] = static_cast<int16_t>(k < 3 ? 100 + c + k : kLoadoutEmpty);
      }
    }
    main_ = TaskCreateNamed(SaveState<&StubNoOp>(), 0, 0xA000, 2, 0x100000, "loadout");
    steps_.heard.clear();
  }
  void TearDown() override {
    ScreenBRelease();
    HubScreenRelease();
    HubSaveTest::TearDown();
  }

  PlayerLoadouts& Loadouts() const { return PlayerLoadoutsOf(record_.address()); }
  static TaskRecord& Main(uint32_t task) { return *rex::GuestPtr<TaskRecord>(task); }
  // Runs B from browsing: Y on the first frame, the exit question answered with the first
  // choice or not (`leave`), then the dialogs answered as Frame does, until B browses again or
  // has handed back; `save_outcome` (0: its own end) answers the save dialog.
  void ExitFromBrowsing(bool leave, int32_t save_outcome) {
    Main(main_).update = SaveState<&ScreenBStateBrowse>();
    gPadBlock->records[0].pressed = PadBtnTop;
    {
      const qvr1::testing::CallsHeard calls_heard(steps_);
      TaskRunAll();
    }
    EXPECT_EQ(gDialog->kind, 11) << "the exit question";
    for (int frame = 0; frame < 400; ++frame) {
      const uint32_t state = Main(main_).update;
      if (state == SaveState<&StubNoOp>() || state == SaveState<&ScreenBStateBrowse>()) return;
      if (state == SaveState<&ScreenBStateExitAsk>()) gDialog->cursor = leave ? 0 : 1;
      if (state == SaveState<&ScreenBStateSaveResult>() && save_outcome != 0) gDialog->outcome = save_outcome;
      Frame();
    }
    ADD_FAILURE() << "B neither left nor went back to browsing";
  }
  bool Open() {
    const qvr1::testing::CallsHeard calls_heard(steps_);
    return ScreenBSaveOpen(main_);
  }

  uint32_t main_ = 0;
};

TEST_F(LoadoutSaveTest, EachOutcomeCommitsRestoresOrKeepsTheRecord) {
  const std::vector<uint8_t> edited = RecordBytes();
  std::vector<uint8_t> restored = edited;
  std::memcpy(restored.data() + kLoadoutsAt, ScreenBSnapshot.get(), sizeof(PlayerLoadouts));
  struct Case {
    int32_t outcome;  // 0: the dialog runs to its own end
    const std::vector<uint8_t>* loadouts;
    bool stays;  // B goes on browsing instead of handing back to the hub
  };
  const Case cases[] = {{0, &edited, false}, {2, &restored, false}, {3, &edited, true}, {-1, &edited, true}};
  for (const Case& c : cases) {
    std::memcpy(rex::GuestPtr<uint8_t>(record_.address()), edited.data(), kSaveRecordSize);
    Main(main_).update = SaveState<&StubNoOp>();
    (*HubPlayerRecords)[1] = record_.address();
    ASSERT_TRUE(Open()) << c.outcome;
    ASSERT_NE(*ScreenBSaveBuffer, 0u);
    EXPECT_EQ(Main(main_).update, SaveState<&ScreenBStateSaveResult>());
    if (c.outcome != 0) gDialog->outcome = c.outcome;  // the player's answer
    for (int frame = 0; frame < 400 && Main(main_).update == SaveState<&ScreenBStateSaveResult>(); ++frame) Frame();
    EXPECT_EQ(gDialog->kind, kDialogNone) << c.outcome;
    EXPECT_EQ(*ScreenBSaveBuffer, 0u) << c.outcome;
    const std::vector<uint8_t> now = RecordBytes();
    EXPECT_EQ(std::memcmp(now.data() + kLoadoutsAt, c.loadouts->data() + kLoadoutsAt, sizeof(PlayerLoadouts)), 0)
        << c.outcome;
    if (c.outcome != 0) {
      EXPECT_EQ(now, *c.loadouts) << c.outcome << ": nothing else changes";
    } else {
      EXPECT_NE(now, edited) << "the committed record carries the save's stamp";
    }
    EXPECT_EQ(Main(main_).update, c.stays ? SaveState<&ScreenBStateBrowse>() : SaveState<&StubNoOp>()) << c.outcome;
    EXPECT_EQ((*HubTasks)[0] != 0, !c.stays) << c.outcome << ": the hub is re-created on leaving";
    HubScreenRelease();
  }
}

TEST_F(LoadoutSaveTest, LeavingSavesOnlyWhatChanged) {
  const std::vector<uint8_t> edited = RecordBytes();
  struct Case {
    const char* name;
    bool leave;  // the answer to the exit question
    int32_t dirty, character, save_outcome;
    bool saved, restored;
  };
  const Case cases[] = {
      {"the second answer goes on browsing", false, 1, 9, 0, false, false},
      {"a clean visit leaves at once", true, 0, 7, 0, false, false},
      {"an edit is saved", true, 1, 7, 0, true, false},
      {"another character shown is saved", true, 0, 9, 0, true, false},
      {"a declined save puts the loadouts back", true, 1, 7, 2, false, true},
  };
  for (const Case& c : cases) {
    std::memcpy(rex::GuestPtr<uint8_t>(record_.address()), edited.data(), kSaveRecordSize);
    (*HubPlayerRecords)[1] = record_.address();
    *ScreenBDirty = c.dirty;
    *ScreenBCharacter = c.character;
    ExitFromBrowsing(c.leave, c.save_outcome);
    EXPECT_EQ(Main(main_).update, !c.leave ? SaveState<&ScreenBStateBrowse>() : SaveState<&StubNoOp>()) << c.name;
    EXPECT_EQ((*HubTasks)[0] != 0, c.leave) << c.name << ": the hub takes over on leaving";
    EXPECT_EQ(*ScreenBSaveBuffer, 0u) << c.name;
    const std::vector<uint8_t> now = RecordBytes();
    const bool stamped = std::memcmp(now.data(), edited.data(), kLoadoutsAt) != 0;
    EXPECT_EQ(stamped, c.saved) << c.name;
    if (c.restored) {
      EXPECT_EQ(std::memcmp(&Loadouts(), ScreenBSnapshot.get(), sizeof(PlayerLoadouts)), 0) << c.name;
    } else if (c.leave) {
      EXPECT_EQ(Loadouts().character, c.character) << c.name;
    } else {
      EXPECT_EQ(now, edited) << c.name;
    }
    HubScreenRelease();
  }
}

TEST_F(LoadoutSaveTest, ACopyThatDoesNotUnsealLeavesTheLiveRecordAsItWas) {
  qvr1::testing::LogCapture log;
  const std::vector<uint8_t> before = RecordBytes();
  ASSERT_TRUE(Open());
  rex::GuestPtr<uint8_t>(*ScreenBSaveBuffer)[400] ^= 0x5A;  // damaged while the dialog ran
  gDialog->outcome = 1;
  Frame();
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_TRUE(log.ContainsPrefix("menu hub: the saved copy of the player record does not unseal"));
  EXPECT_EQ(*ScreenBSaveBuffer, 0u);
  EXPECT_EQ(Main(main_).update, SaveState<&StubNoOp>()) << "a failed save goes back to the hub";
}

TEST_F(LoadoutSaveTest, NoPoolBlockOrNoRecordOpensNoDialog) {
  qvr1::testing::LogCapture log;
  gGameState->flow_flag = 1;
  std::vector<uint32_t> blocks;
  while (const uint32_t block = PoolAllocTagged(kSaveRecordSize, 0, "filler", 1)) blocks.push_back(block);
  EXPECT_FALSE(Open());
  for (uint32_t block : blocks) PoolFree(block);
  EXPECT_TRUE(log.Contains("menu hub: no pool block for the save copy of the player record; nothing is saved"));
  (*HubPlayerRecords)[1] = 0u;
  EXPECT_FALSE(Open());
  EXPECT_TRUE(log.Contains("menu hub: no player record to save; nothing is saved"));
  EXPECT_EQ(gDialog->kind, kDialogNone);
  EXPECT_EQ(gGameState->flow_flag, 1) << "the flow flag is never cleared";
  EXPECT_EQ(Main(main_).update, SaveState<&StubNoOp>());
}

}  // namespace
