// The system dialog over a real task manager, memory pool and renderer, with the
// save-data layer's operations answered by a script (each operation that
// starts finishes in the same frame with the next scripted result) and A
// pressed in every frame: for each kind, the messages shown, the sounds
// played and the outcome the caller reads. Also the prompts' input rules and
// the mends: a timer of 0 expires, kind 6 keeps to its record area, an
// exhausted pool and a record that fails its check are refused.
#include "game/ui/dialog/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_records.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/ui/dialog_fixture.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

constexpr int32_t kDialogSoundBank = 0;  // the bank of the dialog's sounds
// Index of the effect volume within the settings' volumes; one test compares the driver's volume
// for the dialog's bank with the setting at this index.
constexpr int32_t kEffectVolumeSetting = 1;

using qvr1::testing::A;

// Cases reach the dialog in two ways. Run plays whole dialogs frame by frame through the task
// manager, with the save layer's results scripted; tests of a single state put the dialog task in
// that state and call the state's function directly, so exactly one frame of input is judged.
// Opening and closing go through DialogOpen and DialogClose in both.
class DialogTest : public qvr1::testing::DialogFixture {
 protected:
  // The base fixture goes first, since the dialog, the pool and the task list must exist before a
  // case opens anything. User 0 active and device 1 are the starting state of the save layer;
  // cases that need no user or expect the device cleared depend on these being set here.
  void SetUp() override {
    DialogFixture::SetUp();
    record_ = sdk::crt::calloc(1, kSaveRecordSize);
    gSaveState->active_user = 0;
    gSaveState->device = 1;
    sound_.emplace(std::initializer_list<int32_t>{kDialogSoundBank});
  }
  // Undone in the reverse order of SetUp: the driver stops before the base fixture closes a dialog
  // left open and frees the pool and the task list.
  void TearDown() override {
    sound_.reset();
    sdk::crt::free(record_);
    DialogFixture::TearDown();
  }

  // Frames with A pressed until the dialog closes or stays, or shows `until` (at most `limit`).
  void Run(std::deque<int32_t> results, std::optional<int32_t> until = std::nullopt, int limit = 200) {
    // Both scopes last for one Run. Tests that call a state's function directly open their own
    // pair around the call.
    const StepWatchScope scope(recorder_);
    const qvr1::testing::SoundCallsNoted sound_calls(recorder_);
    // The results are taken by value, so popping them leaves the case table's script intact. The
    // limit ends a dialog that never closes; the caller's checks of outcome and kind then report
    // it.
    for (int frame = 0; frame < limit && gDialog->kind != kDialogNone; ++frame) {
      // Set again in each pass, so every frame counts as a new press of A: prompts take the answer
      // under the cursor and notices are acknowledged as soon as they accept input.
      gPadBlock->records[0].pressed = 0x4000;
      TaskRunAll();
      sound_->Tick(1);
      const int32_t message = gDialog->message;
      // A message held over many frames is listed once, and a negative one means nothing is shown.
      // The list grows across calls of Run, so a test with several dialogs clears it between them.
      if (message >= 0 && (messages_.empty() || messages_.back() != message)) messages_.push_back(message);
      // An empty `until` equals no message, so the run then goes on to its end. This stands before
      // the scripted answer: an operation begun in the stopping frame is left busy, where the
      // caller can see it.
      if (until == message) break;
      // The dialog's task has already run in this frame, so it finds the result in the next one. A
      // script may be longer than the dialog needs, but an operation with no result left fails the
      // test; with an empty script that means no operation may start.
      if (gSaveState->state == kSaveStateBusy) {
        ASSERT_FALSE(results.empty()) << "an operation beyond the script";
        gSaveState->result = results.front();
        results.pop_front();
        gSaveState->state = kSaveStateDone;
      }
      // An outcome on a dialog still open is the end for the kinds that wait for their caller to
      // close them; without this they would run on to the limit.
      if (gDialog->kind != kDialogNone && gDialog->outcome != 0) break;  // kinds 8 and 9 stay open
    }
  }

  qvr1::testing::StepRecorder recorder_;
  std::vector<int32_t> messages_;
  // The dialog's sounds play on the started driver; what a case started is what the bank's voices play.
  std::vector<int32_t> Sounds() const { return sound_->Sounds(kDialogSoundBank); }
  // Optional so that the driver can start after the base fixture is set up and stop before it is
  // torn down, which a plain member could not do.
  std::optional<qvr1::testing::SoundDriverRig> sound_;
  // Guest address of a zeroed save record handed to DialogOpen as the caller's. It was not made by
  // DialogMakeSaveRecord, so it fails the record check.
  uint32_t record_ = 0;
};

// Plays each kind from opening to outcome and compares what the player sees and hears with what
// the caller reads.
TEST_F(DialogTest, KindsLeadThroughTheirStatesToTheirOutcome) {
  struct Case {
    const char* what;
    int32_t kind;
    std::deque<int32_t> results;  // of the operations in the order they start
    std::vector<int32_t> messages;
    std::vector<int32_t> sounds;  // heard: a sound repeated within three frames of its start is dropped
    int32_t outcome;
    bool stays_open;
    int32_t user = 0;           // not signed in: 3
    bool has_identity = false;  // the game state holds a save identity
  };
  // Kind 2's row reads: the device check answers 1, the read answers 9 for no data, the write
  // answers 1. That shows 106, then 111, then the notice 27, whose acknowledgement is sound 3, and
  // the outcome is 1. Among the other results, 3 is damaged data and 4 a full device; sound 5 goes
  // with a refusal.
  const Case cases[] = {
      {"11: yes/no, the cursor starts on no", 11, {}, {41}, {5}, 2, false},
      {"2: device present, no data, written", 2, {1, 9, 1}, {106, 111, 27}, {3}, 1, false},
      {"5: the write finds the device full, retry, no device chosen",
       5,
       {1, 9, 4, 0},
       {106, 111, 115, 34, 114},
       {3, 5},
       2,
       false},
      {"8: written, the dialog stays open", 8, {1, 9, 1}, {106, 111}, {}, 1, true},
      {"10: a failed device check, then the chooser is refused", 10, {0, 0}, {106, 104}, {3}, 2, false},
      {"1: sign-in refused", 1, {2}, {}, {}, 2, false},
      {"3: device, chooser, a damaged read", 3, {1, 1, 3}, {106, 7, 112}, {3}, 2, false},
      {"4: as 2 under the save slot, without a notice", 4, {1, 9, 1}, {106, 111}, {}, 1, false},
      {"9: as 8, written, the dialog stays open", 9, {1, 9, 1}, {106, 111}, {}, 1, true},
      {"0: signed in, device chosen, nothing there, the new record written",
       0,
       {1, 1, 9, 1},
       {106, 111, 17},
       {3},
       1,
       false},
      {"0: damaged data there, overwrite refused, play on refused", 0, {1, 1, 3}, {106, 21, 2}, {5}, 2, false},
      {"0: the new record's write finds the device full, reselect refused",
       0,
       {1, 1, 9, 4},
       {106, 111, 115, 117, 2},
       {3, 5},
       2,
       false},
      {"0: not signed in, asked, the sign-in fails", 0, {2}, {108, 2}, {3, 5}, 2, false, 3},
      {"0: a save identity: the create question, refused", 0, {}, {0}, {5}, 2, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    sound_->Clear();
    gDialog->message = kDialogNone;  // the closed window keeps its last message
    gGameState->save_user = 0;       // kind 4's save slot
    std::fill_n(gGameState->identity, kIdentityBytes, static_cast<uint8_t>(c.has_identity ? 1 : 0));
    // The last argument is the caller's own question. Kind 5 shows it as message 34 after the full
    // device, while kind 11 shows 41 whatever is passed here.
    ASSERT_EQ(DialogOpen(c.kind, 0, 0, c.user, record_, 0, 0, 0, 0, 34), 1);
    Run(c.results);
    EXPECT_EQ(messages_, c.messages);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(gDialog->outcome, c.outcome);
    EXPECT_EQ(gDialog->kind != kDialogNone, c.stays_open);
    // Most rows have closed by themselves, so for them this is a second close; for kinds 8 and 9
    // it is the first. The outcome must hold in both cases, because the caller reads it after the
    // dialog is gone.
    DialogClose();
    EXPECT_EQ(gDialog->outcome, c.outcome) << "the outcome survives the close";
    TaskRunAll();
  }
}

// Calls each prompt once with a chosen pad state, and checks the cursor, the sound, the answer and
// where the dialog goes next.
TEST_F(DialogTest, PromptsTakeCancelBeforeConfirmAndMoveOnlyOnOneDirection) {
  using State = uint32_t;  // a state's guest function
  struct Case {
    const char* what;
    int32_t kind;
    State prompt;
    int32_t cursor;
    uint16_t pressed;
    uint16_t repeat;        // the direction word
    uint16_t stick_repeat;  // the stick's direction word
    int32_t cursor_after;
    std::vector<int32_t> sounds;
    State next;  // 0: the prompt stays
    int32_t answer;
  };
  // In the direction words 0x10 is up and 0x40 is down; in the buttons 0x4000 is A and 0x1000 is
  // Y. Pad and stick count together: up on one with down on the other acts like 0x50 on the pad
  // alone, and the cursor stays. With two rows, up from row 0 wraps to row 1.
  const Case cases[] = {
      {"up and down together", 11, A<&DialogStateYesNo>(), 1, 0, 0x50, 0, 1, {}, 0, 0},
      {"up on the pad and down on the stick together", 11, A<&DialogStateYesNo>(), 0, 0, 0x10, 0x40, 0, {}, 0, 0},
      {"down on the stick alone", 11, A<&DialogStateYesNo>(), 0, 0, 0, 0x40, 1, {2}, 0, 0},
      {"up on the first row goes to the second", 11, A<&DialogStateYesNo>(), 0, 0, 0x10, 0, 1, {2}, 0, 0},
      {"A and Y together cancel", 11, A<&DialogStateYesNo>(), 0, 0x5000, 0, 0, 0, {5}, A<&DialogFinish>(), 2},
      {"an answer does not move the cursor",
       11,
       A<&DialogStateYesNo>(),
       0,
       0x5000,
       0x40,
       0,
       0,
       {5},
       A<&DialogFinish>(),
       2},
      {"A and Y in the create question cancel",
       0,
       A<&DialogStateAskCreate>(),
       0,
       0x5000,
       0,
       0,
       0,
       {5},
       A<&DialogFinish>(),
       2},
      {"the sign-in question ignores Y",
       0,
       A<&DialogStateAskSignIn>(),
       0,
       0x5000,
       0,
       0,
       0,
       {3},
       A<&DialogStateSignIn>(),
       0},
      {"the reselect question ignores Y",
       2,
       A<&DialogStateAskReselect>(),
       0,
       0x5000,
       0,
       0,
       0,
       {3},
       A<&DialogStateSelectDevice>(),
       0},
      {"Y alone in the device question", 2, A<&DialogStateAskRetryDevice>(), 1, 0x1000, 0, 0, 1, {}, 0, 0},
      // Kinds 8, 9 and 10 leave the overwrite question only by its first answer.
      {"cancel on the overwrite question of kind 8 only sounds",
       8,
       A<&DialogStateAskOverwrite>(),
       1,
       0x1000,
       0,
       0,
       1,
       {5},
       0,
       0},
      {"A on the second answer of kind 9's too", 9, A<&DialogStateAskOverwrite>(), 1, 0x4000, 0, 0, 1, {5}, 0, 0},
      {"and Y in kind 10's", 10, A<&DialogStateAskOverwrite>(), 0, 0x1000, 0, 0, 0, {5}, 0, 0},
  };
  const StepWatchScope scope(recorder_);
  const qvr1::testing::SoundCallsNoted sound_calls(recorder_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The dialog is opened as kind 11 and then relabelled, so the prompt is reached without
    // running the states that lead to it in its own kind.
    TaskRecord& task = OpenIn(c.kind, c.prompt);
    DialogGlobals& d = *gDialog;
    d.cursor = c.cursor;
    d.answer = 0;
    // Starts from a value other than the one the sign-in question must set, so the check of
    // kWatchUser below sees a real change.
    d.watch_mode = kWatchSignIn;
    PadRecord& pad = gPadBlock->records[0];
    pad.pressed = c.pressed;
    pad.repeat = c.repeat;
    pad.stick_repeat = c.stick_repeat;
    sound_->Clear();
    rex::GuestCall(c.prompt, d.task.Get());
    EXPECT_EQ(d.cursor, c.cursor_after);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(d.answer, c.answer);
    if (c.next == 0) {
      EXPECT_EQ(task.update, c.prompt);
    } else {
      // An answered prompt does not jump to its next state. It waits for the window to close first
      // and keeps the target in next_state until then.
      EXPECT_EQ(task.update, A<&DialogWaitClosed>());
      EXPECT_EQ(d.next_state, c.next);
    }
    if (c.prompt == A<&DialogStateAskSignIn>()) {
      EXPECT_EQ(d.watch_mode, kWatchUser);
    }
    pad = PadRecord{};
    DialogClose();
    TaskRunAll();
  }
}

// Accepting play without saving must put the record made at opening into the game state and detach
// it from slot and device.
TEST_F(DialogTest, PlayingOnWithoutSavingTakesTheNewRecordWithNoSlotAndNoDevice) {
  std::fill_n(gGameState->identity, kIdentityBytes, uint8_t{0});
  ASSERT_EQ(DialogOpen(0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  const int32_t made = gGameState->ring_extra_item;  // opening reset the game state and made the record from it
  // Moves the game state away from the record. If accepting did not apply the record, the word
  // would still be `made` + 7 instead of `made`; likewise slot 0 below must turn into kNoSaveUser.
  gGameState->ring_extra_item = made + 7;
  gGameState->save_user = 0;
  rex::GuestPtr<TaskRecord>(gDialog->task)->update = A<&DialogStateAskPlayUnsaved>();
  gDialog->cursor = 0;
  gPadBlock->records[0].pressed = 0x4000;
  {
    const StepWatchScope scope(recorder_);
    const qvr1::testing::SoundCallsNoted sound_calls(recorder_);
    DialogStateAskPlayUnsaved(gDialog->task);
  }
  EXPECT_EQ(Sounds(), std::vector<int32_t>{3});
  EXPECT_EQ(sound_->Volume(kDialogSoundBank), gGameState->settings.volumes[kEffectVolumeSetting])
      << "at the settings' effect volume";
  EXPECT_EQ(gGameState->ring_extra_item, made) << "the record made at opening is in the game state";
  EXPECT_EQ(gGameState->save_user, kNoSaveUser);
  EXPECT_EQ(gSaveState->device, 0u);
  EXPECT_EQ(gDialog->message, 3);
  EXPECT_EQ(gDialog->next_state, A<&DialogStateNoticeDone>());
  EXPECT_EQ(gDialog->timer, 120);
  // The empty script also proves that playing on unsaved starts no save operation: one would fail
  // inside Run.
  Run({});
  EXPECT_EQ(gDialog->outcome, kDialogFirst);
}

// Each row calls the state twice: the first call starts the read, the test then plays the save
// layer by filling the buffer and setting a result, and the second call decides between asking,
// writing and reporting an error.
TEST_F(DialogTest, TheDataAlreadyOnTheDeviceDecidesWhetherToAskBeforeWriting) {
  enum class Data { kNone, kSound, kDamaged };  // what the read brought
  struct Case {
    const char* what;
    int32_t kind;
    uint32_t state;
    bool device_asked;
    int32_t result;
    Data data;
    int32_t message;
    uint32_t next;
    // The flag is 1 while the read runs. It drops to 0 once data was found, even damaged data, and
    // stays 1 after a failed read or when there is none.
    uint8_t read_miss;
  };
  const uint32_t existing = A<&DialogStateCheckExisting>(), existing_new = A<&DialogStateCheckExistingNew>();
  const uint32_t ask = A<&DialogStateAskOverwrite>(), ask_new = A<&DialogStateAskOverwriteNew>();
  // Kind 5 shows the choice best: over sound data it writes at once with message 111, but once the
  // device chooser ran it asks with message 20. Damaged data is asked about with 21 in both cases
  // where it is not kind 0, and in kind 0 as well.
  const Case cases[] = {
      {"kind 2 always asks over sound data", 2, existing, false, 1, Data::kSound, 20, ask, 0},
      {"kind 5 writes over sound data without the chooser", 5, existing, false, 1, Data::kSound, 111,
       A<&DialogStateWrite>(), 0},
      {"kind 5 asks once the chooser ran", 5, existing, true, 1, Data::kSound, 20, ask, 0},
      {"data that fails its check is damaged", 5, existing, false, 1, Data::kDamaged, 21, ask, 0},
      {"a damaged read", 8, existing, false, 3, Data::kNone, 21, ask, 0},
      {"a failed read", 4, existing, false, 2, Data::kNone, 4, A<&DialogStateAckError>(), 1},
      {"no data", 2, existing, false, 9, Data::kNone, 111, A<&DialogStateWrite>(), 1},
      {"kind 0 over sound data", 0, existing_new, false, 1, Data::kSound, 19, ask_new, 0},
      {"kind 0 over damaged data", 0, existing_new, false, 1, Data::kDamaged, 21, ask_new, 0},
      {"kind 0 with no data", 0, existing_new, false, 9, Data::kNone, 111, A<&DialogStateWriteNew>(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenIn(c.kind, c.state);
    DialogGlobals& d = *gDialog;
    d.device_asked = c.device_asked ? 1 : 0;
    d.cursor = 0;
    const int32_t blocks = gPoolState->live_blocks;
    rex::GuestCall(c.state, d.task.Get());
    ASSERT_EQ(gSaveState->state, kSaveStateBusy) << "the read began";
    EXPECT_EQ(d.read_miss, 1);
    const uint32_t read = gSaveState->read_buffer;  // the layer's work buffer
    ASSERT_NE(read, 0u);
    // Zeros fail the record check, so a result of 1 over them stands for damaged data; making a
    // record in place turns the same buffer into sound data.
    std::fill_n(rex::GuestPtr<uint8_t>(read), kSaveRecordSize, uint8_t{0});
    if (c.data == Data::kSound) DialogMakeSaveRecord(read);
    gSaveState->result = c.result;
    gSaveState->state = kSaveStateDone;
    rex::GuestCall(c.state, d.task.Get());
    EXPECT_EQ(d.message, c.message);
    EXPECT_EQ(d.next_state, c.next);
    // The overwrite questions start on the second answer, so a hasty A does not overwrite. The
    // cursor was set to 0 above to make the move visible.
    EXPECT_EQ(d.cursor, c.next == ask || c.next == ask_new ? 1 : 0);
    EXPECT_EQ(d.read_miss, c.read_miss);
    EXPECT_EQ(d.save_busy, 0);
    EXPECT_EQ(gSaveState->read_buffer, 0u);
    EXPECT_EQ(gPoolState->live_blocks, blocks) << "the data read is freed";
    DialogClose();
    TaskRunAll();
    gSaveState->state = kSaveStateIdle;
  }
}

// The caller's record is made while the progress word is 4, and each row starts the game state at
// 6. Reading 4 afterwards means the record was applied, reading 6 that the game state was left
// alone.
TEST_F(DialogTest, WritesTakeTheCallersRecordOrOneBuiltAndApplyItOnlyToItsTarget) {
  gGameState->ring_extra_item = 4;
  const uint32_t caller = sdk::crt::calloc(1, kSaveRecordSize);
  DialogMakeSaveRecord(caller);
  const uint32_t other = sdk::crt::calloc(1, kIdentityBytes);
  rex::Store<uint8_t>(other, 1);
  const uint32_t same = gGameState.address() + offsetof(GameState, identity);
  struct Case {
    const char* what;
    int32_t kind;
    uint32_t target;
    bool writes_callers;
    int32_t progress;  // 6 before; 4 once the record is applied
  };
  const Case cases[] = {
      {"kind 5 writes the caller's record and applies it to the game state it names", 5, same, true, 4},
      {"no target: the game state is left", 5, 0, true, 6},
      {"another target: the game state is left", 10, other, true, 6},
      {"kind 2 writes a record built from the game state", 2, same, false, 6},
      {"kind 4 too", 4, 0, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gGameState->ring_extra_item = 6;
    // Kind 4 needs a save slot and is refused at opening without one.
    gGameState->save_user = 0;
    gGameState->progress_committed = 1;
    ASSERT_EQ(DialogOpen(c.kind, 0, 0, 0, caller, 0, 0, 0, c.target, 34), 1);
    Run({1, 9, 1});
    // Kinds 2 and 4 are handed the same caller's record but must write one of their own, so the
    // address given to the write tells the two sources apart.
    EXPECT_EQ(gSaveState->op.data == caller, c.writes_callers);
    EXPECT_EQ(gGameState->ring_extra_item, c.progress);
    EXPECT_EQ(gGameState->progress_committed, 0);
    EXPECT_EQ(gDialog->outcome, kDialogFirst);
  }
  sdk::crt::free(other);
  sdk::crt::free(caller);
}

TEST_F(DialogTest, AnExhaustedPoolEndsWhatNeedsARecordAndNothingElse) {
  // Takes blocks of 256 bytes until the pool refuses. They are not freed one by one; the fixture
  // frees the pool's whole buffer at the end.
  const auto exhaust = [] {
    while (PoolAlloc(256, 0, 0, 0) != 0) {
    }
  };
  exhaust();
  gGameState->ring_extra_item = 5;
  EXPECT_EQ(DialogOpen(0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0) << "kind 0 has no room for its new record";
  EXPECT_EQ(gDialog->kind, kDialogNone);
  EXPECT_EQ(gDialog->task, 0u);
  // Room for the record has to be found before the game state is reset, or a refused opening would
  // cost the player the current game.
  EXPECT_EQ(gGameState->ring_extra_item, 5) << "the game state was not reset";

  std::fill_n(gGameState->identity, kIdentityBytes, uint8_t{1});
  ASSERT_EQ(DialogOpen(0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1) << "with a save identity nothing is taken at opening";
  // The create question starts on its second answer, so the cursor is moved for Run's A to choose
  // creating.
  gDialog->cursor = 0;
  Run({});
  EXPECT_EQ(messages_, std::vector<int32_t>{0});
  EXPECT_EQ(Sounds(), std::vector<int32_t>{3});
  EXPECT_EQ(gDialog->outcome, kDialogSecond) << "creating was chosen but there is no room";

  messages_.clear();
  ASSERT_EQ(DialogOpen(2, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  // Stops at message 28, before A acknowledges it. Run leaves an operation begun in that frame
  // busy, so the check on the save state below would catch a write.
  Run({1, 9}, 28);
  EXPECT_EQ(messages_, (std::vector<int32_t>{106, 111, 28})) << "a save that cannot be built fails as a write";
  EXPECT_NE(gSaveState->state, kSaveStateBusy) << "no write began";
}

TEST_F(DialogTest, ARecordThatFailsItsCheckIsNeverApplied) {
  gGameState->ring_extra_item = 4;
  const uint32_t sound = sdk::crt::calloc(1, kSaveRecordSize);
  DialogMakeSaveRecord(sound);
  sdk::crt::free(record_);
  record_ = sdk::crt::calloc(1, kSaveRecordSize);  // never sealed
  struct Case {
    const char* what;
    uint32_t record;
    int32_t active_user;
    int32_t outcome;
    int32_t progress;
  };
  // The outcome and the applying are separate. Without a user a bad record gives the second
  // outcome; with one the write succeeds and gives the first, yet the progress word stays 6
  // because the record is still checked before it is applied.
  const Case cases[] = {
      {"kind 5 without a user applies a sound record", sound, kNoActiveUser, kDialogFirst, 4},
      {"and refuses one that fails its check", record_, kNoActiveUser, kDialogSecond, 6},
      {"a written record that fails its check leaves the game state", record_, 0, kDialogFirst, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gGameState->ring_extra_item = 6;
    gSaveState->active_user = c.active_user;
    const uint32_t target = gGameState.address() + offsetof(GameState, identity);  // the game state's own
    ASSERT_EQ(DialogOpen(5, 0, 0, 0, c.record, 0, 0, 0, target, 34), 1);
    Run({1, 9, 1});
    EXPECT_EQ(gDialog->outcome, c.outcome);
    EXPECT_EQ(gGameState->ring_extra_item, c.progress);
  }
  sdk::crt::free(sound);
}

TEST_F(DialogTest, OpeningIsRefusedWithoutChangingTheDialog) {
  gGameState->save_user = kNoSaveUser;
  // An unknown kind and a dialog already open are refused with 0, a missing slot or a bad record
  // index with -1.
  EXPECT_EQ(DialogOpen(12, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0) << "no kind 12";
  EXPECT_EQ(DialogOpen(4, 0, 0, 0, 0, 0, 0, 0, 0, 0), -1) << "kind 4 without a save slot";
  EXPECT_EQ(gDialog->kind, kDialogNone);
  // Kind 6 takes the fourth argument, the user in other kinds, as an index into its record area.
  for (int32_t index : {2, -1}) {
    EXPECT_EQ(DialogOpen(6, 0, 0, index, 0, 0, 0, 0, 0, 0), -1) << "record index " << index << " is refused";
  }
  EXPECT_TRUE(std::all_of(std::begin(gDialog->record_area), std::end(gDialog->record_area), [](uint8_t byte) {
    return byte == 0;
  })) << "nothing written";
  ASSERT_EQ(DialogOpen(11, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  // A marker value: an opening that reset the dialog before refusing would lose it.
  gDialog->phase = 5;
  EXPECT_EQ(DialogOpen(2, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0) << "a dialog is open";
  EXPECT_EQ(gDialog->kind, 11);
  EXPECT_EQ(gDialog->phase, 5);
}

TEST_F(DialogTest, NoticesAcknowledgeOnNewPressesOfTheirButtons) {
  struct Case {
    const char* what;
    int32_t kind;
    uint32_t notice;
    uint16_t pressed;
    uint16_t held;
    uint32_t waits_for;  // the window state the dialog task goes to; 0: the notice stays
    uint32_t next;
    int32_t answer;   // 3 before the frame
    int32_t message;  // shown next; kDialogNone: 41 kept, or hidden with the window
  };
  const uint32_t closed = A<&DialogWaitClosed>(), open = A<&DialogWaitOpen>();
  // A notice that leads to another question keeps the window open and changes the message, as from
  // 41 to 34 in kind 4. One that ends or goes to the chooser closes the window, which hides the
  // message.
  const Case cases[] = {
      {"reselect: Y does not end it", 2, A<&DialogStateNoticeReselect>(), 0x1000, 0, 0, 0, 3, kDialogNone},
      {"reselect: A goes to the chooser", 2, A<&DialogStateNoticeReselect>(), 0x4000, 0, closed,
       A<&DialogStateSelectDevice>(), 3, kDialogNone},
      {"done: Y finishes with the first answer", 1, A<&DialogStateNoticeDone>(), 0x1000, 0, closed, A<&DialogFinish>(),
       1, kDialogNone},
      {"done: a held A is no press", 1, A<&DialogStateNoticeDone>(), 0, 0x4000, 0, 0, 3, kDialogNone},
      {"ack done keeps the answer", 2, A<&DialogStateAckDone>(), 0x1000, 0, closed, A<&DialogFinish>(), 3, kDialogNone},
      {"ack failed answers 2", 1, A<&DialogStateAckFailed>(), 0x4000, 0, closed, A<&DialogFinish>(), 2, kDialogNone},
      {"ack error: Y does not end it", 4, A<&DialogStateAckError>(), 0x1000, 0, 0, 0, 3, kDialogNone},
      {"ack error in kind 4 asks the caller's question", 4, A<&DialogStateAckError>(), 0x4000, 0, open,
       A<&DialogStateAskRetryOrCancel>(), 3, 34},
      {"ack error in kind 0 asks to choose another device", 0, A<&DialogStateAckError>(), 0x4000, 0, open,
       A<&DialogStateAskReselect>(), 3, 117},
  };
  const StepWatchScope scope(recorder_);
  const qvr1::testing::SoundCallsNoted sound_calls(recorder_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaskRecord& task = OpenIn(c.kind, c.notice);
    DialogGlobals& d = *gDialog;
    // 3 is neither the first nor the second answer, so an answer the notice keeps differs from one
    // it sets. The timer of 300 cannot run out in the single call below.
    d.answer = 3;
    d.timer = 300;
    d.phase = 1;
    gPadBlock->records[0].pressed = c.pressed;
    gPadBlock->records[0].held = c.held;
    sound_->Clear();
    rex::GuestCall(c.notice, d.task.Get());
    EXPECT_EQ(task.update, c.waits_for == 0 ? c.notice : c.waits_for);
    EXPECT_EQ(Sounds(), c.waits_for == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{3});
    if (c.waits_for != 0) {
      EXPECT_EQ(d.next_state, c.next);
    }
    EXPECT_EQ(d.answer, c.answer);
    const int32_t kept_or_hidden = c.waits_for == closed ? kDialogNone : 41;
    EXPECT_EQ(d.message, c.message == kDialogNone ? kept_or_hidden : c.message);
    if (c.notice == A<&DialogStateNoticeReselect>() && c.waits_for != 0) {
      EXPECT_EQ(d.phase, 0);
    }
    gPadBlock->records[0] = PadRecord{};
    DialogClose();
    TaskRunAll();
  }
}

TEST_F(DialogTest, TimedNoticesRunOutAfterTheirFramesAndATimerOfZeroAtOnce) {
  for (const int32_t timer : {3, 0, -5}) {
    SCOPED_TRACE(timer);
    ASSERT_EQ(DialogOpen(11, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    // With no button pressed the timer alone can end the notice.
    gPadBlock->records[0].pressed = 0;
    gDialog->timer = timer;
    const uint32_t task = gDialog->task;
    rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&DialogStateNoticeDone>();
    int frames = 0;
    // A timer of 3 leaves the state on the third call; 0 and -5 leave on the first. The bound of
    // 10 turns a timer that never expires into a failed count instead of an endless loop.
    while (rex::GuestPtr<TaskRecord>(task)->update == rex::GuestAddressOfFunction<&DialogStateNoticeDone>() &&
           frames < 10) {
      DialogStateNoticeDone(task);
      ++frames;
    }
    EXPECT_EQ(frames, timer > 0 ? timer : 1);
    EXPECT_EQ(gDialog->answer, kDialogFirst);
    DialogClose();
    TaskRunAll();
  }
}

}  // namespace
