// Screen P's task from its files to its leaving: the wait for and take-over of
// the nine files (a file whose preparation is refused is freed), the skill's
// count and unlock flag in the working or saved progress data by game mode and
// the unlock check that follows the argument, the uncover and the next scene,
// the card's wait, and the leave with or without the kind-4 dialog; and the
// model's fog fade. Steps with outside effects are heard, not run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/frontend/screen_p/screen_p_display.h"
#include "game/frontend/screen_p/screen_p_states.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/scene_join.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/frontend/screen_p/screen_p_fixture.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using qvr1::testing::HeardStep;
using qvr1::testing::StepRecorder;

constexpr int32_t kUnlockSkill = 257;  // unlock flag 24

// The tests step one screen task by hand. Frame calls whatever function the task's update word
// names, so a change of state shows as a new address there, which In compares, and Enter writes
// that word to start a test in the middle of the sequence.
class ScreenPStatesTest : public qvr1::testing::ScreenPTest {
 protected:
  void SetUp() override {
    ScreenPTest::SetUp();
    UiJoinSceneFlow();  // the flow's cover reaches the screen service through the UI's entries
    recorder_.otherwise = qvr1::testing::kSkip;
    recorder_.stand_ins.IfAsked("StreamPlay") = qvr1::testing::Gives(int32_t{0});
    recorder_.stand_ins.IfAsked("DialogOpen") = [this](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      flow_flag_at_dialog_ = gGameState->flow_flag;
      return dialog_result_;
    };
    // The base SetUp has to run first, because it initialises the task system that this task is
    // created in.
    task_ = ScreenPTaskCreate(rex::GuestAddressOfFunction<&ScreenPStateLoad>(), kScreenPTaskPriority, "screen P");
    gDialog->outcome = 0;
    sound_.emplace(std::initializer_list<int32_t>{kSoundSlot});
  }
  void TearDown() override {
    // The sound rig was set up last on top of the base fixture, so it goes first, while the guest
    // state under it still stands.
    sound_.reset();
    ScreenPTest::TearDown();
  }
  uint32_t Update() const { return rex::GuestPtr<TaskRecord>(task_)->update; }
  // Puts the task straight into a state with a chosen count of frames left. The counter is a
  // big-endian word 56 bytes into the task, and a low value spares a test the long waits: Setup
  // entered with 2 stays for one frame and moves on in the second.
  template <auto State>
  void Enter(int32_t counter) {
    rex::GuestPtr<TaskRecord>(task_)->update = rex::GuestAddressOfFunction<State>();
    *rex::GuestPtr<rex::be<int32_t>>(task_ + 56) = counter;
  }
  template <auto State>
  bool In() const {
    return Update() == rex::GuestAddressOfFunction<State>();
  }
  // One frame of the screen's task, `pressed` the buttons of the flow's player.
  void Frame(uint16_t pressed = 0) {
    gPadBlock->records[PadGetPort(0)].pressed = pressed;
    // Calls are heard only while this object lives, so what a test calls between frames is not
    // recorded.
    qvr1::testing::CallsHeard calls_heard(recorder_);
    // The update word is read once per frame, so a state that switches to another one does not run
    // it until the next Frame.
    rex::GuestCall<uint32_t>(Update(), task_);
    // Clearing the buttons makes a press last one frame; otherwise the next state would read the
    // same press again.
    gPadBlock->records[PadGetPort(0)].pressed = 0;
  }
  // The recorder keeps adding over all frames, so this is the count since the test last cleared
  // the heard list, not the count of the latest frame.
  int32_t Heard(std::string_view name) const {
    int32_t n = 0;
    for (const HeardStep& step : recorder_.heard) n += step.name == name ? 1 : 0;
    return n;
  }

  static constexpr int32_t kSoundSlot = 0;  // the screen's sounds play in sound slot 0
  StepRecorder recorder_;
  std::optional<qvr1::testing::SoundDriverRig> sound_;
  int32_t dialog_result_ = 1;
  int32_t flow_flag_at_dialog_ = -1;  // the flow flag as the dialog opened
  uint32_t task_ = 0;
};

TEST_F(ScreenPStatesTest, TheFilesAreTakenOverOnceNoneIsLoadingAndRefusedOnesAreFreed) {
  qvr1::testing::LogCapture log;
  // Taken before the eight file blocks are allocated. The same count at the end proves that the
  // refused files were given back to the pool.
  const int32_t blocks_before = gPoolState->live_blocks;
  for (int32_t i = 0; i < kScreenPRequests; ++i) {
    if (i == 6) continue;  // no skill file without a skill
    const uint32_t block = PoolAllocTagged(64, 0, "screen_p_states_test", __LINE__);
    (*gScreenPRequests)[i] = qvr1::testing::LoaderPools::FinishedOwning(block);
  }
  // One request in the middle is set back to unfinished while the others are done, so this one
  // alone must hold up the whole take-over.
  LoadRequestAt((*gScreenPRequests)[2]).state = 1;
  *gFlowSignal = 0;
  Frame();
  EXPECT_TRUE(In<&ScreenPStateLoad>()) << "a file still loading";
  EXPECT_EQ(*gFlowSignal, 0);

  LoadRequestAt((*gScreenPRequests)[2]).state = kLoadDone;
  Frame();
  EXPECT_TRUE(In<&ScreenPStateSetup>());
  for (const rex::be<uint32_t>& request : *gScreenPRequests) EXPECT_EQ(request, 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0) << "every request closed";
  for (const rex::be<uint32_t>& data : *gScreenPData) EXPECT_EQ(data, 0u) << "unprepared data is no data";
  EXPECT_EQ(*gScreenPModelData, 0u);
  EXPECT_EQ(*gScreenPModelHandle, 0u) << "no model without its file";
  EXPECT_TRUE(log.Contains("screen P: a file of the screen was not prepared; the screen goes on without it"));
  EXPECT_EQ(*gFlowSignal, 1);
  // The list covers both frames and is compared in order, so an extra, repeated or swapped step
  // fails here.
  EXPECT_EQ(recorder_.Names(), (qvr1::testing::Steps{"StreamStop", "SoundCommandKillBank", "SoundCommandStopSound",
                                                     "SoundCommandStopBank"}));
  // Sheets left in these slots belong to the screen until its release, which this test does not
  // run, so they are freed by hand before the blocks are counted.
  for (rex::be<uint32_t>& sheet : *gScreenPSheets) {
    PoolFree(sheet);
    sheet = 0u;
  }
  EXPECT_EQ(gPoolState->live_blocks, blocks_before);
}

TEST_F(ScreenPStatesTest, TheSkillIsCountedInTheProgressDataOfTheGameModeAndTheUnlockCheckFollowsTheArgument) {
  struct Case {
    const char* what;
    int32_t game_mode, argument, skill;
    uint8_t count, cap;
    uint8_t counted;       // the count afterwards
    int32_t flag;          // the unlock flag set, -1 for none
    int32_t checked_flag;  // FlowCheckUnlockSet's flag, -1 for no call
  };
  // The unlock flag follows the skill shown, the check follows the argument. Skill 240 stays at 2
  // of 2 and still sets flag 5, but with argument -1 nothing is checked. Skill 10 goes from 4 to 5
  // and sets no flag, while argument 256 has flag 21 checked.
  const Case cases[] = {
      {"mode 1: the working copy", 1, kUnlockSkill, kUnlockSkill, 0, 9, 1, 24, 24},
      {"other modes: the saved copy, held at the cap", 0, -1, 240, 2, 2, 2, 5, -1},
      {"a drawn skill: the check follows the argument", 3, 256, 10, 4, 9, 5, -1, 21},
      {"no skill: nothing counted", 0, -1, kScreenPNoSkill, 0, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *gSceneParams = SceneParams{};
    // Both copies start empty, so a flag found in the copy that the mode does not use must have
    // been written by the state.
    gGameState->params_saved = SceneParams{};
    recorder_.heard.clear();
    gGameState->game_mode = c.game_mode;
    *gScreenPArg = c.argument;
    *gScreenPSkill = c.skill;
    SceneParams& counted = c.game_mode == 1 ? *gSceneParams : gGameState->params_saved;
    SceneParams& untouched = c.game_mode == 1 ? gGameState->params_saved : *gSceneParams;
    // The no-skill value is no index: neither the skill table nor the progress counts may be read
    // or written with it.
    if (c.skill != kScreenPNoSkill) {
      Skill(c.skill).count_cap = c.cap;
      counted.progress[c.skill] = c.count;
    }
    Enter<&ScreenPStateSetup>(2);
    Frame();
    EXPECT_TRUE(In<&ScreenPStateSetup>()) << "40 frames, the last one counting";
    Frame();
    EXPECT_TRUE(In<&ScreenPStateUncover>());
    if (c.skill != kScreenPNoSkill) {
      EXPECT_EQ(counted.progress[c.skill], c.counted);
    }
    // Flags 0 to 24 are all looked at, so a wrong flag set beside the right one is noticed too. An
    // expected flag of -1 matches no index and asks for all of them to be 0.
    for (int32_t flag = 0; flag < 25; ++flag) {
      EXPECT_EQ(counted.fighters[flag], flag == c.flag ? 1 : 0) << "flag " << flag;
      EXPECT_EQ(untouched.fighters[flag], 0);
    }
    EXPECT_EQ(Heard("FlowCheckUnlockSet"), c.checked_flag < 0 ? 0 : 1);
    if (c.checked_flag >= 0) {
      const auto args = recorder_.ArgumentsOf("FlowCheckUnlockSet");
      EXPECT_EQ(std::get<int32_t>(args[0]), c.checked_flag);
      // The check must be handed the flags of the same copy that was counted, not those of the
      // other one.
      EXPECT_EQ(std::get<uint32_t>(args[1]), rex::GuestAddressOf(&counted.fighters[0]));
    }
    EXPECT_EQ(*gScreenPArg, 0);
    EXPECT_NE((*gScreenPTasks)[2], 0u) << "the model's fade";
    EXPECT_EQ((*gScreenPTasks)[1], 0u) << "no sprite without its sheet";
  }
}

TEST_F(ScreenPStatesTest, TheScreenUncoversPostsTheNextSceneAndLeavesByGameMode) {
  struct Case {
    const char* what;
    int32_t game_mode;
    int32_t dialog_result;
    int32_t next_scene;  // the scene requested
    int32_t cover;
    int32_t dialogs;  // dialogs opened
    bool flow_flag;   // the flow flag cleared while the dialog is open and set when it has closed
  };
  constexpr int32_t kQueuedScene = 31;  // the scene queue's entry after the one in force
  const Case cases[] = {
      {"mode 1: the scene queue, no dialog, cover 10", 1, 1, kQueuedScene, 10, 0, false},
      {"other modes: scene 5, the dialog, cover 3", 0, 1, 5, 3, 1, true},
      {"the dialog refused: cover 3 at once", 2, 0, 5, 3, 1, true},
  };
  *gScreenPSkill = kScreenPNoSkill;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.heard.clear();
    gGameState->game_mode = c.game_mode;
    dialog_result_ = c.dialog_result;
    gDialog->outcome = 0;
    sound_->Clear();
    gGameState->settings.volumes[1] = 0.5f;
    // The queue holds 30, in force, and 31 after it. Mode 1 pops one entry and requests 31,
    // leaving a count of 1; the other modes request scene 5 and leave both entries.
    SceneQueueEmpty();
    SceneQueuePush(30, 0);
    SceneQueuePush(kQueuedScene, 0);
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
    // The value -1 is neither the cleared 0 nor the set 1, so in mode 1 it proves that the flag
    // was not written at all.
    gGameState->flow_flag = -1;
    flow_flag_at_dialog_ = -1;
    Enter<&ScreenPStateUncover>(50);
    Frame();
    EXPECT_EQ(Heard("TransitionStartUncoverFull"), 0);
    Frame();
    EXPECT_EQ(Heard("TransitionStartUncoverFull"), 1) << "in the state's second frame";
    // Two frames have run and these are 47 more, 49 in all. The counter started at 50, so the
    // request must still be missing here and appear in the next frame.
    for (int32_t i = 2; i < 49; ++i) Frame();
    EXPECT_EQ(*gSceneRequest, kNoScene);
    Frame();
    EXPECT_EQ(*gSceneRequest, c.next_scene);
    EXPECT_EQ(*gScenePending, kNoScene) << "one request";
    EXPECT_EQ(gGameState->queue_count, c.game_mode == 1 ? 1 : 2) << "mode 1 pops the queue";
    EXPECT_TRUE(In<&ScreenPStateCard>());
    Frame();
    EXPECT_TRUE(In<&ScreenPStateCardWait>()) << "without the second sprite the card comes at once";
    // The card's wait takes 30 frames. A is pressed in the first 29 and must not cut it short; the
    // 30th, without a button, leads to the input state.
    for (int32_t i = 0; i < 29; ++i) Frame(kScreenPButtonA);
    EXPECT_TRUE(In<&ScreenPStateCardWait>()) << "A is not read while the card opens";
    Frame();
    EXPECT_TRUE(In<&ScreenPStateInput>());
    EXPECT_EQ(sound_->Sounds(kSoundSlot), (std::vector<int32_t>{1, 8})) << "the show's sound, then the card's";
    EXPECT_EQ(sound_->Volume(kSoundSlot), 0.5f) << "at the sound effects' volume";
    Frame(kScreenPButtonX);
    EXPECT_TRUE(In<&ScreenPStateInput>());
    Frame(kScreenPButtonA);
    // Only an opened dialog adds a state. In mode 1, or when DialogOpen gives 0, the frame that
    // read A has already ended the screen.
    if (c.dialog_result > 0 && c.game_mode != 1) {
      EXPECT_TRUE(In<&ScreenPStateDialog>());
      Frame();
      EXPECT_TRUE(In<&ScreenPStateDialog>()) << "the dialog has not finished";
      EXPECT_EQ(gGameState->flow_flag, 0) << "still cleared while the dialog is open";
      // An outcome other than 0 stands for the player's answer, and the dialog state acts on it in
      // the next frame.
      gDialog->outcome = 1;
      Frame();
    }
    // The task is not killed on leaving: its update becomes a function that does nothing, so it
    // idles until the screen is released.
    EXPECT_TRUE(In<&StubNoOp>());
    EXPECT_EQ(Heard("DialogOpen"), c.dialogs);
    EXPECT_EQ(flow_flag_at_dialog_, c.flow_flag ? 0 : -1) << "cleared before the dialog opens";
    EXPECT_EQ(gGameState->flow_flag, c.flow_flag ? 1 : -1);
    const auto covers = qvr1::testing::FlowCoversHeard(recorder_);
    ASSERT_FALSE(covers.empty());
    EXPECT_EQ(covers[0].first, c.cover);
  }
}

TEST_F(ScreenPStatesTest, TheFadeDrivesTheModelsFogToItsLimitAndStops) {
  struct Case {
    const char* what;
    float step;
    std::vector<float> levels;  // frame by frame
  };
  // The fade's level starts from 1.0. A step of 0.25 would pass the limit and is held at 1.0 at
  // once. With -0.375 it goes 0.625, 0.25, and then 0.0 in place of -0.125. These fractions are
  // exact in binary, so the floats can be compared for equality.
  const Case cases[] = {
      {"a positive step holds 1.0 from the first frame", 0.25f, {1.0f}},
      {"a negative step lowers to 0.0 and holds", -0.375f, {0.625f, 0.25f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rex::Store<float>(0x82024150, c.step);
    const uint32_t fade = ScreenPModelCreate();
    ASSERT_NE(fade, 0u);
    // The fade's work record holds the address of the model's task, and the fog is written through
    // it. Both work records lie at the same offset in their tasks.
    const auto& f = *rex::GuestPtr<ScreenPFadeWork>(fade + kSpriteTaskWorkOffset);
    const auto& model = *rex::GuestPtr<ScreenPModelWork>(f.model + kSpriteTaskWorkOffset);
    EXPECT_EQ(model.fog_level, 0.0f);
    for (float level : c.levels) {
      // Checked before each step, so a fade that stops a frame too early fails as well as one that
      // runs on.
      EXPECT_NE(rex::GuestPtr<TaskRecord>(fade)->update, rex::GuestAddressOfFunction<&StubNoOp>());
      ScreenPStateFade(fade);
      EXPECT_EQ(f.level, level);
      EXPECT_EQ(model.fog_level, level);
    }
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(fade)->update, rex::GuestAddressOfFunction<&StubNoOp>());
    // The model's address is read from the fade's own work, so the model is killed first, while
    // the fade's task still stands.
    TaskKill(f.model);
    TaskKill(fade);
  }
}

}  // namespace
