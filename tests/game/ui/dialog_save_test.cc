// The system dialog over the real save layer (content on disk in a temporary
// folder): a game saved with kind 2 loads back with kind 1; a save whose
// process is killed after the new data went to the file but before the file
// was closed leaves the old save to load; a damaged save is reported and not
// loaded; and a sign-in change on player 0 resets the game, but only once no
// save operation runs. The player takes the first answer of every prompt and
// acknowledges every notice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "game/services/save/signin.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/users.h"
#include "tests/game/services/save_fixture.h"
#include "tests/game/ui/dialog_fixture.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

constexpr int32_t kSaveKind = 2;
constexpr int32_t kLoadKind = 1;
constexpr int32_t kWriteFileWritten = 4;  // the write's step once the data went to the open file
constexpr uint32_t kFrameMs = 100;

using qvr1::testing::A;

class DialogSaveTest : public qvr1::testing::DialogFixture, protected qvr1::testing::SaveLayer {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    StartSaveLayer();
    gSaveState->active_user = 0;
    sound_.emplace(std::initializer_list<int32_t>{0});  // the bank of the dialog's sounds
    ASSERT_EQ(SaveBeginDeviceSelect(kSaveDataSize), 1u);
    ASSERT_EQ(RunFrames(), 1);
  }
  void TearDown() override {
    sound_.reset();
    StopSaveLayer();
    DialogFixture::TearDown();
  }

  // The player's input for this frame: down on a prompt whose cursor is on
  // the second answer, A everywhere else.
  static void Press() {
    const uint32_t state = rex::GuestPtr<TaskRecord>(gDialog->task)->update;
    const bool prompt = state == A<&DialogStateAskOverwrite>() || state == A<&DialogStateAskStart>();
    PadRecord& pad = gPadBlock->records[0];
    const bool move = prompt && gDialog->cursor == 1;
    pad.pressed = move ? 0 : 0x4000;
    pad.repeat = move ? 0x40 : 0;
  }
  // Frames of the dialog and the save layer until the dialog closes or `stop`
  // holds (at most `limit`); the messages shown.
  std::vector<int32_t> Frames(
      const std::function<bool()>& stop = [] { return false; }, int limit = 400) {
    const StepWatchScope scope(recorder_);
    const qvr1::testing::SoundCallsNoted sound_calls(recorder_);
    std::vector<int32_t> messages;
    for (int frame = 0; frame < limit && gDialog->kind != kDialogNone && !stop(); ++frame) {
      Press();
      TaskRunAll();
      Frame();
      Now() += kFrameMs;
      const int32_t message = gDialog->message;
      if (message >= 0 && (messages.empty() || messages.back() != message)) messages.push_back(message);
    }
    return messages;
  }
  // Opens a dialog of `kind` for user 0 and runs it to its end with `outcome`.
  std::vector<int32_t> Dialog(int32_t kind, int32_t outcome = kDialogFirst) {
    EXPECT_EQ(DialogOpen(kind, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    std::vector<int32_t> messages = Frames();
    EXPECT_EQ(gDialog->kind, kDialogNone) << "the dialog ended";
    EXPECT_EQ(gDialog->outcome, outcome);
    return messages;
  }
  // Saves a game whose progress word is `progress`.
  std::vector<int32_t> Save(int32_t progress) {
    gGameState->ring_extra_item = progress;
    return Dialog(kSaveKind);
  }
  // Loads the save into a game state without a save identity whose progress
  // word is -1, showing `messages`; the progress word afterwards.
  int32_t Load(const std::vector<int32_t>& messages = {7, 9}, int32_t outcome = kDialogFirst) {
    FlowResetGameData(gGameState.address());
    std::fill_n(gGameState->identity, kIdentityBytes, uint8_t{0});
    gGameState->ring_extra_item = -1;
    EXPECT_EQ(Dialog(kLoadKind, outcome), messages);
    return gGameState->ring_extra_item;
  }
  // The save's file on disk: the one file of a save record's size under the profiles' folder.
  std::filesystem::path SaveFile() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path())) {
      if (entry.is_regular_file() && entry.file_size() == kSaveDataSize) return entry.path();
    }
    return {};
  }
  // The dialog task's state is `state`.
  static bool In(uint32_t state) { return rex::GuestPtr<TaskRecord>(gDialog->task)->update == state; }

  qvr1::testing::StepRecorder recorder_;
  std::optional<qvr1::testing::SoundDriverRig> sound_;
};

TEST_F(DialogSaveTest, ASaveLoadsBackAndAWriteKilledBeforeItsFileClosedLeavesTheOldSave) {
  EXPECT_EQ(Save(7), (std::vector<int32_t>{106, 111, 27})) << "no data yet: written without asking";
  EXPECT_EQ(Load(), 7);

  // The sound rig's output thread does not cross the fork, and a lock it held at that moment would stay held
  // in the child: the rig stops before the fork and each process starts its own.
  sound_.reset();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  sound_.emplace(std::initializer_list<int32_t>{0});
  if (child == 0) {
    gGameState->ring_extra_item = 9;
    DialogOpen(kSaveKind, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Frames([] { return In(A<&DialogStateWrite>()) && gSaveState->op.step == kWriteFileWritten; });
    if (gSaveState->op.step == kWriteFileWritten) raise(SIGKILL);
    _exit(1);  // the write never reached its open file
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save was killed while writing";
  EXPECT_EQ(Load(), 7) << "the old save is whole";

  EXPECT_EQ(Save(9), (std::vector<int32_t>{106, 20, 111, 27})) << "intact data: overwrite asked";
  EXPECT_EQ(Load(), 9);
}

TEST_F(DialogSaveTest, ADamagedSaveOnDiskIsReportedAndNotLoaded) {
  Save(7);
  const std::filesystem::path file = SaveFile();
  ASSERT_FALSE(file.empty());
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekp(300);
  bytes.put('\x5A');
  bytes.close();
  EXPECT_EQ(Load({7, 8}, kDialogSecond), -1) << "the game state is left as it was";
}

TEST_F(DialogSaveTest, ASignInChangeOnPlayer0ResetsTheGameOnceNoSaveOperationRuns) {
  struct Case {
    const char* what;
    uint32_t (*waiting_in)();  // the dialog state in which the change happens
    bool while_busy;
    uint32_t slot;
    const char* profile;
    bool resets;
  };
  const Case cases[] = {
      {"player 0's profile changes at the overwrite question", &A<&DialogStateAskOverwrite>, false, 0, "Other", true},
      {"a profile signs in on another controller", &A<&DialogStateAskOverwrite>, false, 1, "Second", false},
      {"player 0's profile changes during the write, which ends first", &A<&DialogStateWrite>, true, 0, "Other", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sdk::sys::SignInLocalProfile(0, "Saver");
    sdk::sys::SignOutUser(1);
    for (int frame = 0; frame < 20; ++frame, Now() += kFrameMs) Frame();  // the notifications pass
    SigninTableFill();                                                    // as the flow's own sign-in check would have
    gSaveState->active_user = 0;
    gGameState->interrupt = 0;
    gGameState->interrupt_scene = 0;
    Save(7);

    ASSERT_EQ(DialogOpen(kSaveKind, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    Frames([&] { return In(c.waiting_in()) && gDialog->save_busy == (c.while_busy ? 1 : 0); });
    ASSERT_TRUE(In(c.waiting_in()));
    sdk::sys::SignInLocalProfile(c.slot, c.profile);
    Frames();
    EXPECT_EQ(gDialog->kind, kDialogNone);
    EXPECT_NE(gSaveState->state, kSaveStateBusy) << "no save operation was cut short";
    EXPECT_EQ(gDialog->outcome, c.resets ? 0 : kDialogFirst);
    EXPECT_EQ(gGameState->interrupt, c.resets ? 1 : 0);
    EXPECT_EQ(gGameState->interrupt_scene, c.resets ? 3 : 0);
    EXPECT_EQ(gSaveState->active_user, c.resets ? kNoActiveUser : 0);
  }
}

}  // namespace
