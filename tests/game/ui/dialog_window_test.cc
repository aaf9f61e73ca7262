// The dialog's life outside its save-data states: what closing, resetting and
// finishing leave behind, the window task opening and closing by its step
// (and what it draws in the frames where it reaches its ends), the waits on
// the window, what opening sets up for the kinds without the usual path
// (6, 7, 9), the colour scheme a message brings, and the sign-in filter's modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <limits>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/constants.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/ui/dialog_fixture.h"
#include "tests/game/ui/test_sheets.h"

namespace {

using qvr1::testing::A;

// The tests open a dialog, plant values in gDialog and in the task records, then call one state
// function directly, so a single frame can be checked without the task manager. Update(task) gives
// the address of the state a task will run next, and most checks compare it with a function's
// address. gDialog is shared by the dialog, its window and its watch, so a field planted for one
// test step can steer several of them. Where a test opens dialogs one after another, it closes
// each and runs TaskRunAll before opening the next.
class DialogWindowTest : public qvr1::testing::DialogFixture {
 protected:
  // One run of the window task's state; the batches it drew.
  size_t WindowFrame() {
    const uint32_t task = gDialog->window_task;
    // The state is looked up at the time of the call, so this runs whichever function the test
    // last put in the task's record.
    rex::GuestCall(Update(task), task);
    return TakeDrawnBatches().size();
  }
};

TEST_F(DialogWindowTest, CloseEndsTheDialogAndArmsTheCheckResetOnlyForgetsIt) {
  // Planted so that the check after the close can tell the outcome was left alone.
  gDialog->outcome = kDialogSecond;
  *gFlowResetArmed = 0;
  DialogClose();
  EXPECT_EQ(*gFlowResetArmed, 1) << "closing with no dialog open still arms the flow's check";
  EXPECT_EQ(gDialog->outcome, kDialogSecond);

  // Taken before the opening, so both what the opening takes from the pool and the 64-byte
  // buffer_a allocated below must be returned for the counts to match.
  const int32_t blocks = gPoolState->live_blocks;
  ASSERT_EQ(DialogOpen(11, 0, 0, 2, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(*gFlowResetArmed, 0) << "the watch takes over while the dialog is open";
  // The task addresses are copied out first, so the check for dead tasks does not depend on what
  // the finish leaves in gDialog.
  const uint32_t tasks[] = {gDialog->task, gDialog->window_task, gDialog->watch_task};
  gDialog->buffer_a = PoolAlloc(64, 0, 0, 0);
  gDialog->answer = kDialogFirst;
  DialogFinish(gDialog->task);
  for (const uint32_t task : tasks) EXPECT_EQ(Update(task), kTaskDead);
  EXPECT_EQ(gPoolState->live_blocks, blocks) << "the dialog's block is freed";
  EXPECT_EQ(gDialog->outcome, kDialogFirst);
  EXPECT_EQ(gDialog->kind, kDialogNone);
  TaskRunAll();

  // 0x1234 is only a marker: the reset must keep it as it is. The user checked below is still the
  // 2 passed to DialogOpen, so it has to survive both the finish and the reset.
  gDialog->sheet_b = 0x1234;
  *gFlowResetArmed = 0;
  DialogReset();
  EXPECT_EQ(gDialog->outcome, 0) << "only a reset clears the outcome";
  EXPECT_EQ(gDialog->sheet_b, 0x1234u);
  EXPECT_EQ(gDialog->user, 2);
  EXPECT_EQ(*gFlowResetArmed, 0);
}

TEST_F(DialogWindowTest, TheWindowMovesByItsStepAndLandsExactlyOnItsEnds) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    bool opening;
    float scale;
    float scale_after;
    bool at_end;     // the window task went on to DialogWindowOpen or idle
    size_t batches;  // drawn this frame: the window is 3, the message 1
  };
  // The step is 0.125 a frame. 0.875 lands on 1.0 exactly, while 0.9 would reach 1.025 and is held
  // at 1.0. Eighths are exact in binary, so the scales can be compared with plain equality. A NaN
  // never compares as above 0.0, and its row expects the same end as a finished closing: scale
  // 0.0, idle and nothing drawn.
  const Case cases[] = {
      {"opening from closed draws the window", true, 0.0f, 0.125f, false, 3},
      {"the step that reaches 1.0 draws the open window and the message", true, 0.875f, 1.0f, true, 4},
      {"a step past 1.0 lands on 1.0", true, 0.9f, 1.0f, true, 4},
      {"closing draws while above 0.0", false, 0.5f, 0.375f, false, 3},
      {"the step that reaches 0.0 draws nothing", false, 0.125f, 0.0f, true, 0},
      {"a NaN openness closes at once", false, kNaN, 0.0f, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(DialogOpen(11, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    gDialog->sheet_a = qvr1::testing::PoolSheet({{41, 30, 10}});  // the question's image
    gDialog->window_scale = c.scale;
    const uint32_t window = gDialog->window_task;
    // Overwriting the state lets each case start from its own scale and direction instead of
    // stepping there through earlier frames.
    rex::GuestPtr<TaskRecord>(window)->update = c.opening ? A<&DialogWindowOpening>() : A<&DialogWindowClosing>();
    EXPECT_EQ(WindowFrame(), c.batches);
    EXPECT_EQ(gDialog->window_scale, c.scale_after);
    const uint32_t end = c.opening ? A<&DialogWindowOpen>() : A<&StubNoOp>();
    // Comparing with at_end checks both sides: the task must move on in the frame that reaches the
    // end, and must not move on before it.
    EXPECT_EQ(Update(window) == end, c.at_end);
    DialogClose();
    TaskRunAll();
  }
}

TEST_F(DialogWindowTest, WaitsContinueInTheFrameTheWindowReachesTheirEnd) {
  ASSERT_EQ(DialogOpen(11, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  const uint32_t task = gDialog->task;
  // A wait hands the task over to whatever next_state holds, so it has to be filled before the
  // frame in which the window arrives. At 0.875 the wait keeps its place; at 1.0 it moves on.
  gDialog->next_state = A<&DialogStateYesNo>();
  gDialog->window_scale = 0.875f;
  DialogWaitOpen(task);
  EXPECT_EQ(Update(task), A<&DialogWaitOpen>());
  gDialog->window_scale = 1.0f;
  DialogWaitOpen(task);
  EXPECT_EQ(Update(task), A<&DialogStateYesNo>());

  // The first wait has already moved the task on, so the second one is put into the record by
  // hand.
  rex::GuestPtr<TaskRecord>(task)->update = A<&DialogWaitClosed>();
  gDialog->next_state = A<&DialogFinish>();
  gDialog->window_scale = 0.0f;
  DialogWaitClosed(task);
  EXPECT_EQ(Update(task), A<&DialogFinish>()) << "already closed: the first frame goes on";
}

TEST_F(DialogWindowTest, KindsWithoutTheUsualPathOpenAsTheirOwn) {
  for (int32_t user : {0, 1}) {
    // Cleared on each pass, since the 3 written for user 0 would otherwise still be there when
    // user 1's pass expects the other record to hold 0.
    std::fill(std::begin(gDialog->record_area), std::end(gDialog->record_area), uint8_t{0});
    gGameState->ring_extra_item = 3;
    // A result of -1 here does not mean that nothing happened: the record is filled although no
    // dialog opens.
    EXPECT_EQ(DialogOpen(6, 0, 0, user, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(gDialog->kind, kDialogNone) << "kind 6 opens nothing";
    EXPECT_EQ(SaveRecordAt(DialogRecordAddress(user)).ring_extra_item, 3) << "it fills the user's record " << user;
    EXPECT_EQ(SaveRecordAt(DialogRecordAddress(1 - user)).ring_extra_item, 0) << "and only that one";
  }

  gDialog->outcome = kDialogSecond;
  ASSERT_EQ(DialogOpen(7, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(gDialog->outcome, kDialogSecond) << "kind 7 keeps the last outcome";
  EXPECT_EQ(gDialog->flags_b, 0x8000u);
  EXPECT_EQ(Update(gDialog->task), A<&StubNoOp>()) << "and waits for its caller, running the empty function";
  EXPECT_EQ(Update(gDialog->window_task), A<&StubNoOp>()) << "its window stays idle";
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(gDialog->task)->class_bits, 0x10000u);
  DialogClose();
  TaskRunAll();

  // This kind skips the opening steps, so its scale is already 1.0 before any frame has run.
  ASSERT_EQ(DialogOpen(9, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(gDialog->window_scale, 1.0f);
  EXPECT_EQ(Update(gDialog->window_task), A<&DialogWindowOpen>()) << "kind 9's window is open at once";
  EXPECT_EQ(gDialog->message, 106);
}

TEST_F(DialogWindowTest, MessagesBringTheirColourSchemeAndMinusOneClosesTheWindow) {
  using namespace dialog;
  ASSERT_EQ(DialogOpen(11, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  const uint32_t window = gDialog->window_task;
  // 8 and 118 have scheme B while their neighbours 9 and 119 in the next list have scheme A, so
  // both edges are covered.
  for (const int32_t message : {8, 29, 104, 118}) {
    DialogSetMessage(message);
    EXPECT_EQ(gDialog->colour.x, kC1) << message << " has scheme B";
    EXPECT_EQ(gDialog->colour.z, kC2) << message;
  }
  // The last message above left scheme B's colours in place, so message 0 has to write scheme A's
  // back rather than rely on what the opening set.
  for (const int32_t message : {0, 9, 20, 41, 106, 119}) {
    DialogSetMessage(message);
    EXPECT_EQ(gDialog->colour.x, 0.0f) << message << " has scheme A";
    EXPECT_EQ(gDialog->colour.w, kC3) << message;
  }
  EXPECT_EQ(Update(window), A<&DialogWindowOpening>());
  // The window task is still in its opening state here. DialogSetMessage goes by the scale, so at
  // 1.0 the task moves straight to DialogWindowOpen without another opening step.
  gDialog->window_scale = 1.0f;
  DialogSetMessage(41);
  EXPECT_EQ(Update(window), A<&DialogWindowOpen>()) << "an open window stays open";
  DialogSetMessage(-1);
  EXPECT_EQ(Update(window), A<&DialogWindowClosing>());
  EXPECT_EQ(gDialog->message, -1);
}

TEST_F(DialogWindowTest, TheSigninFilterFollowsTheWatchMode) {
  struct Case {
    const char* what;
    uint16_t mode;
    int32_t watch_user;
    bool asking_signin;  // the dialog task is in the sign-in question
    int32_t user;
    uint32_t concerns;
    bool to_signin;  // the dialog hides its window and goes on to sign in
  };
  // The return value and the move to sign-in are separate results. Mode 1 can return 1 and leave
  // the dialog's state alone, while mode 2 returns 0 even in the row where it sends the dialog on.
  const Case cases[] = {
      {"mode 1: the dialog's user", kWatchUser, 2, false, 2, 1, false},
      {"mode 1: player 0's controller", kWatchUser, 2, false, 0, 1, false},
      {"mode 1: another user", kWatchUser, 2, false, 1, 0, false},
      {"mode 1 without a user: only player 0's controller", kWatchUser, kDialogNone, false, 3, 0, false},
      {"mode 2: player 0 signs in while asked to", kWatchSignIn, 0, true, 0, 0, true},
      {"mode 2: another controller is ignored", kWatchSignIn, 0, true, 1, 0, false},
      {"mode 2: player 0 outside the sign-in question is ignored", kWatchSignIn, 0, false, 0, 0, false},
      {"off", kWatchOff, 0, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t before = c.asking_signin ? A<&DialogStateAskSignIn>() : A<&DialogStateYesNo>();
    OpenIn(0, before);
    // Written after the opening, so these values replace whatever it put there.
    gDialog->watch_mode = c.mode;
    gDialog->watch_user = c.watch_user;
    // A non-zero phase makes the return to 0 visible when the dialog is sent on to sign in.
    gDialog->phase = 1;
    EXPECT_EQ(DialogSigninFilter(c.user), c.concerns);
    EXPECT_EQ(Update(gDialog->task), c.to_signin ? A<&DialogWaitClosed>() : before);
    // The move takes two stages: the task first waits for the window to close, then takes the
    // sign-in state from next_state.
    if (c.to_signin) {
      EXPECT_EQ(gDialog->next_state, A<&DialogStateSignIn>());
      EXPECT_EQ(gDialog->phase, 0);
    }
    DialogClose();
    TaskRunAll();
  }
}

}  // namespace
