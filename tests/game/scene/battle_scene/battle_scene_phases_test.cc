// The battle scene's phase machine frame by frame over a real task manager,
// with a test game's hooks: the phases from start to exit, the pause menu, the
// retry menu, the exit transitions and the scenes a quit leads to, and the cue.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/platform/system/system_object.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/battle_scene/battle_scene_phases.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::StepArguments;

using HookTable = rex::OperationTable<kBattleScenePhaseCount>;

// What the test game does: the intro lasts kIntroFrames, the play phase ends
// after kPlayFrames (won or failed as `win` says), the failure after kFailFrames.
constexpr int32_t kIntroFrames = 3;
constexpr int32_t kPlayFrames = 2;
constexpr int32_t kFailFrames = 4;

// Shared between the fixture and the hooks. The hooks are plain functions called through guest
// tables and have no access to the fixture's members, so they reach it through Game(). SetUp
// replaces it with a new one for each test.
struct GameLog {
  bool win = true;
  std::vector<std::string> heard;  // "enter n" and "update n"
};
GameLog& Game() {
  static GameLog log;
  return log;
}

}  // namespace

void BpTestEnter0() { Game().heard.push_back("enter 0"); }
void BpTestEnter1() { Game().heard.push_back("enter 1"); }
void BpTestEnter5() { Game().heard.push_back("enter 5"); }
// The counter starts at 0 when the scene starts, so the calls read 0, 1, 2 and 3, and the fourth
// call makes the switch.
void BpTestIntro(uint32_t) {
  Game().heard.push_back("update 0");
  if (gBattleSceneWork->frame_counter >= kIntroFrames) BattleScenePhaseEnter(1);
}
// The frame that entered this phase has already been counted, so the calls here read 1 and then 2,
// and the second one ends the play.
void BpTestPlay(uint32_t) {
  Game().heard.push_back("update 1");
  if (gBattleSceneWork->frame_counter < kPlayFrames) return;
  if (Game().win) {
    // The exit code is set before phase 2 is entered, since the module reads it later when it
    // leaves through phase 5.
    gBattleSceneWork->exit_code = kBattleSceneExitWon;
    BattleScenePhaseEnter(2);
  } else {
    BattleScenePhaseEnter(3);
  }
}
// Counting from 1, the fourth call reads 4 and opens phase 4, the retry menu. This hook notes
// nothing in the log.
void BpTestFail(uint32_t) {
  if (gBattleSceneWork->frame_counter >= kFailFrames) BattleScenePhaseEnter(4);
}
REX_FUNC(BpTestEnter0);
REX_FUNC(BpTestEnter1);
REX_FUNC(BpTestEnter5);
REX_FUNC(BpTestIntro);
REX_FUNC(BpTestPlay);
REX_FUNC(BpTestFail);
// The tables are guest globals because the work record refers to them by guest address. Slots
// without a hook belong to phases in which the module acts alone: 2, 3 and 4 on entering, and 2, 4
// and 5 on updating.
REX_GLOBAL(HookTable, gBpTestEnterHooks);
REX_GLOBAL(HookTable, gBpTestUpdateHooks);

namespace {

constexpr int32_t kPlayer = 0;

// Fixture that starts the module with the test game's hooks and leaves it in phase 0. Tests steer
// it through three inputs: the pad record, sub_mode_ as the answer of an open menu, and the game's
// win flag. What the module does in return is read from its work record, the hooks' log and the
// callback of the exit cover.
class BattleScenePhasesTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    noted_.emplace();
    Game() = GameLog{};
    qvr1::testing::TakeOverBattleSceneParts(recorder_);
    SceneLightPoolInit();
    recorder_.stand_ins["LoaderRequest"] = qvr1::testing::Gives(0u);
    // Stands for the player's choice in a menu, and -1 means none yet. In the pause menu 0 resumes
    // and 1 quits; in the retry menu 2 retries and 1 quits.
    recorder_.stand_ins.IfAsked("BattleGetSubMode") = [this](StepArguments) -> std::optional<StepValue> {
      return sub_mode_;
    };
    recorder_.stand_ins.IfAsked("TransitionStartCover") = [this](StepArguments arguments) -> std::optional<StepValue> {
      // The second argument is the guest address of the callback for the end of the cover. No
      // transition runs here, so SceneAfterCover calls it by hand.
      cover_done_ = std::get<uint32_t>(arguments[1]);
      return std::monostate{};
    };
    gPadBlock->player_map[kPlayer] = 0;
    // A pad that does not answer counts as pulled and would pause the play phase, so the pad
    // answers from the beginning.
    Pad().status = kPadStatusAnswered;
    BattleSceneReset();
    BattleSceneLoad(1);
    using rex::Operation;
    rex::WriteOperationSlots(gBpTestEnterHooks->slots,
                             {Operation<&BpTestEnter0>(0), Operation<&BpTestEnter1>(1), Operation<&BpTestEnter5>(5)});
    rex::WriteOperationSlots(gBpTestUpdateHooks->slots,
                             {Operation<&BpTestIntro>(0), Operation<&BpTestPlay>(1), Operation<&BpTestFail>(3)});
    // Both tables must be in place before BattleSceneStart, which enters phase 0 and calls that
    // phase's enter hook at once.
    gBattleSceneWork->enter_hooks = gBpTestEnterHooks.address();
    gBattleSceneWork->update_hooks = gBpTestUpdateHooks.address();
    BattleSceneStart();
  }

  static PadRecord& Pad() { return gPadBlock->records[0]; }
  static int32_t Phase() { return gBattleSceneWork->phase; }
  static int32_t Counter() { return gBattleSceneWork->frame_counter; }
  // Runs frames until the phase is `phase` (at most `limit` frames); the frames run.
  static int32_t RunUntil(int32_t phase, int32_t limit = 400) {
    int32_t frames = 0;
    while (Phase() != phase && frames < limit) {
      TaskRunAll();
      ++frames;
    }
    return frames;
  }
  // The scene the exit transition's done callback posts, -1 when it posts none.
  int32_t SceneAfterCover() {
    // The result is -1 both without a cover and for a cover whose callback posts nothing. A test
    // that has to tell them apart checks cover_done_ as well.
    if (cover_done_ == 0u) return -1;
    rex::GuestCall(cover_done_);
    return gGameState->interrupt != 0 ? static_cast<int32_t>(gGameState->interrupt_scene) : -1;
  }

  int32_t sub_mode_ = -1;
  uint32_t cover_done_ = 0;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(BattleScenePhasesTest, AWonGameRunsFromTheIntroThroughTheClearedPhaseToTheFlowsOwnCover) {
  EXPECT_EQ(Phase(), 0) << "the start enters phase 0";
  EXPECT_EQ(gBattleSceneWork->time_step, 0.0f);
  // The intro's calls read 0 to 3, which makes 4 frames for a limit of 3.
  EXPECT_EQ(RunUntil(1), kIntroFrames + 1);
  EXPECT_EQ(Counter(), 1) << "the frame of the switch counts in the new phase";
  EXPECT_EQ(gBattleSceneWork->time_step, 1.0f);
  RunUntil(2);
  // Phase 2 counts from 1; the switch to 5 comes on the call that reads 181.
  EXPECT_EQ(RunUntil(5), 181);
  EXPECT_EQ(Counter(), 1);
  EXPECT_EQ(gBattleSceneWork->exit_code, kBattleSceneExitWon);
  EXPECT_NE(cover_done_, 0u) << "the flow's cover";
  EXPECT_EQ(SceneAfterCover(), -1) << "a won game lets the flow go on by itself";
  EXPECT_EQ(Game().heard.front(), "enter 0");
  EXPECT_EQ(Game().heard.back(), "enter 5");
  // No phase has the number -2, so this simply runs ten frames.
  RunUntil(-2, 10);
  EXPECT_EQ(Phase(), 5) << "phase 5 waits for the flow";
}

TEST_F(BattleScenePhasesTest, AFailureLeadsToTheRetryMenuWhereRetryRestartsAndQuitLeadsToScene12) {
  // The switch has to be set before the play phase ends, as the play hook reads it there to choose
  // between phases 2 and 3.
  Game().win = false;
  RunUntil(4);
  EXPECT_EQ(recorder_.ArgumentsOf("BattleRaiseEvent"), (std::vector<StepValue>{int32_t{1}, 0u}));
  sub_mode_ = 2;
  TaskRunAll();
  EXPECT_EQ(Phase(), 0) << "a retry starts again without a cover";
  EXPECT_EQ(gBattleSceneWork->retry_count, 1);
  EXPECT_EQ(gBattleSceneWork->exit_code, kBattleSceneExitRetry);
  EXPECT_EQ(cover_done_, 0u);
  // The choice is withdrawn, so the next retry menu opens without an answer waiting for it.
  sub_mode_ = -1;
  RunUntil(4);
  sub_mode_ = 1;
  TaskRunAll();
  EXPECT_EQ(Phase(), 5);
  EXPECT_EQ(SceneAfterCover(), kBattleSceneRetryMenuScene);
}

TEST_F(BattleScenePhasesTest, StartOrAPulledControllerPausesThePlayPhaseOnly) {
  // In the intro a missing pad is ignored; the same status pauses the play phase at the end of
  // this test.
  Pad().status = 0;
  TaskRunAll();
  EXPECT_EQ(gBattleSceneWork->paused, 0) << "no pause in the intro";
  Pad().status = kPadStatusAnswered;
  RunUntil(1);
  Pad().pressed = PadBtnStart;
  // Emptied here, so the later comparisons see only the hooks that ran from the pausing frame on.
  Game().heard.clear();
  const int32_t counter = Counter();
  gPadBlock->actuators[0].bytes[1] = 7;  // the play's vibration
  TaskRunAll();
  EXPECT_EQ(gBattleSceneWork->paused, 1);
  EXPECT_EQ(gPadBlock->actuators[0].bytes[1], 0) << "the pause stops the vibration";
  EXPECT_TRUE(Game().heard.empty()) << "the hook does not run in the frame of the pause";
  EXPECT_EQ(Counter(), counter);
  Pad().pressed = 0;
  TaskRunAll();
  EXPECT_EQ(Counter(), counter) << "the menu is open: nothing runs";
  sub_mode_ = 0;
  // The resuming frame must leave 101 in the pad's byte for a program byte of 100. The byte was 0
  // during the pause, so the value can only come from the resume.
  gBattleSceneWork->vibration_program[1] = 100;
  TaskRunAll();
  EXPECT_EQ(gBattleSceneWork->paused, 0);
  EXPECT_EQ(gPadBlock->actuators[0].bytes[1], 101) << "the resume gives the pad the play's vibration again";
  EXPECT_EQ(Game().heard, std::vector<std::string>{"update 1"}) << "resumed in the same frame";
  Pad().status = 0;
  // Without this the old answer 0 would still be there for the new pause menu to read.
  sub_mode_ = -1;
  TaskRunAll();
  EXPECT_EQ(gBattleSceneWork->paused, 1) << "a pulled controller pauses";
}

TEST_F(BattleScenePhasesTest, QuitFromThePauseMenuCoversAndLeadsToScene5) {
  RunUntil(1);
  // A third way into the pause, beside the start button and a pulled controller. It is cleared
  // again before the menu is answered.
  gSystem->flag = 1;
  TaskRunAll();
  ASSERT_EQ(gBattleSceneWork->paused, 1);
  gSystem->flag = 0;
  sub_mode_ = 1;
  TaskRunAll();
  EXPECT_EQ(Phase(), 5);
  EXPECT_EQ(gBattleSceneWork->exit_code, kBattleSceneExitPauseQuit);
  EXPECT_EQ(SceneAfterCover(), kBattleScenePauseMenuScene);
}

TEST_F(BattleScenePhasesTest, AnExitCodeThatNamesNoWayOutQuitsInsteadOfWaitingForever) {
  qvr1::testing::LogCapture log;
  // Code 0 matches none of the ways out. Entering phase 5 must still start a cover whose callback
  // posts a scene, here the same one as a quit from the pause menu.
  gBattleSceneWork->exit_code = 0;
  BattleScenePhaseEnter(5);
  EXPECT_TRUE(log.ContainsPrefix("the battle scene left with exit code 0"));
  EXPECT_EQ(SceneAfterCover(), kBattleScenePauseMenuScene);
}

TEST_F(BattleScenePhasesTest, TheCueCyclesThroughSixteenTags) {
  std::vector<uint32_t> tags;
  for (int32_t play = 0; play < 17; ++play) {
    // The tag is read before the play, so tags[n] is the one that play n carries. The low byte
    // runs from 0x10 to 0x1F and returns to 0x10 for play 16.
    tags.push_back(gBattleSceneWork->cue.tag);
    BattleSceneCuePlay(play);
  }
  EXPECT_EQ(tags[0], 0x10840010u);
  EXPECT_EQ(tags[15], 0x1084001Fu);
  EXPECT_EQ(tags[16], tags[0]) << "the 17th play carries the first tag";
  EXPECT_EQ(gBattleSceneWork->cue.sound, 16);
}

}  // namespace
