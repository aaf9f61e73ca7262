// The scene flow, transition and audio stop commands: the words reach the
// flow's scene queue and battle follow-up, the real screen transition with
// null callbacks (its type rules, state and volumes), and the flow's cover
// handshake; through the interpreter, the stop-all-audio command costs exactly
// one frame and its hook runs in a paused context, and the scene-done wait
// holds the thread until its own context's done byte is set.
#include <optional>

#include "game/script/flow/flow_commands.h"

#include <gtest/gtest.h>

#include "game/core/tasks/task_manager.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/script/scenes/event_scenes.h"
#include "game/sound/driver/volume_curve.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/stream_channels.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/script/flow/state_command_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using qvr1::testing::I16;
using qvr1::testing::I8;
using qvr1::testing::R;
using qvr1::testing::ScriptAssembler;
using qvr1::testing::ScriptCommand;
using qvr1::testing::Steps;

constexpr uint32_t kKeptDrawing = 0x82001230;
constexpr uint32_t kOldDoneCallback = 0x82004560;
constexpr int32_t kCurrentType = 3;
constexpr float kUnsetVolume = 0.375f;  // the stream master volume before a command

const Steps kStopBanksAndStreams = {"SoundCommandStopBank", "SoundCommandKillBank", "StreamStop"};

class FlowCommandsTest : public qvr1::testing::StateCommandTest {};

TEST_F(FlowCommandsTest, SceneWordsReachTheQueueAndTheBattleFollowUp) {
  *gSceneRequest = kNoScene;
  EXPECT_EQ(Run(EventCmdSceneQueuePush, {5, 12}), 1u);
  EXPECT_EQ(Run(EventCmdSceneQueuePush, {6, 13}), 1u);
  const GameState& state = *gGameState;
  EXPECT_EQ(state.queue_count, 2);
  EXPECT_EQ(state.queue[0].scene, 12);
  EXPECT_EQ(state.queue[0].argument, 5);
  EXPECT_EQ(state.queue[1].scene, 13);
  EXPECT_EQ(*gSceneRequest, 12) << "the first entry of an empty queue is posted at once";

  EXPECT_EQ(Run(EventCmdBattleFollowUpSet, {9, 4}), 1u);
  EXPECT_EQ(state.return_scene, 4);
  EXPECT_EQ(state.return_argument, 9);
}

TEST_F(FlowCommandsTest, TransitionCommandsStartTheTransitionWithNullCallbacks) {
  const qvr1::testing::SoundDriverRig sound({});
  ScreenTransitionInit();
  struct Case {
    ScriptCommand command;
    int32_t type_word;
    uint32_t state;       // the transition task's update
    float progress;       // after the command; the cover and uncover keep the current 0.5
    const char* volumes;  // the master volume it sets, or none
  };
  const uint32_t cover = rex::GuestAddressOfFunction<&TransitionCoverState>();
  const uint32_t uncover = rex::GuestAddressOfFunction<&TransitionUncoverState>();
  const Case cases[] = {
      {EventCmdTransitionCover, kTransitionKeepType, cover, 0.5f, nullptr},
      {EventCmdTransitionUncover, 2, uncover, 0.5f, "1"},
      {EventCmdTransitionCoverSound, 4, cover, 1.0f, "0"},
      {EventCmdTransitionUncoverFull, kTransitionRandom, uncover, 0.0f, "1"},
  };
  // The volumes go through the sound service, whose double hears them; they run, so their effect can be read.
  recorder_.LetRun({"SoundCommandSetVolume", "StreamSetMasterVolume"});
  sdk::crt::srand(7);
  for (const Case& c : cases) {
    TransitionState& t = *gTransition;
    t.type = kCurrentType;
    t.progress = 0.5f;
    t.draw_callback = kKeptDrawing;
    t.done_callback = kOldDoneCallback;
    t.task->update = 0;
    StreamSetMasterVolume(kUnsetVolume);
    EXPECT_EQ(Run(c.command, {c.type_word}), 1u);
    if (c.type_word == kTransitionKeepType) {
      EXPECT_EQ(t.type, kCurrentType) << "-1 keeps the type";
    } else if (c.type_word == kTransitionRandom) {
      EXPECT_GE(t.type, 1) << "11 picks one of 1 to 8";
      EXPECT_LE(t.type, 8);
    } else {
      EXPECT_EQ(t.type, c.type_word);
    }
    EXPECT_EQ(t.task->update, c.state) << "type word " << c.type_word;
    EXPECT_EQ(t.progress, c.progress) << "type word " << c.type_word;
    EXPECT_EQ(t.done_callback, 0u) << "no done callback";
    EXPECT_EQ(t.draw_callback, kKeptDrawing) << "a null drawing keeps the custom one";
    const Steps heard = c.volumes == nullptr ? Steps{} : Steps{"SoundCommandSetVolume", "StreamSetMasterVolume"};
    EXPECT_EQ(recorder_.Names(), heard) << "type word " << c.type_word;
    const float volume = c.volumes == nullptr ? kUnsetVolume : c.volumes[0] == '1' ? 1.0f : 0.0f;
    EXPECT_EQ(*gStreamMasterVolume, volume) << "type word " << c.type_word;
    if (c.volumes != nullptr) {
      EXPECT_EQ(sound.MasterLevel(), SoundVolumeToLevel(SoundDriverLibVolume(volume))) << "type word " << c.type_word;
    }
  }
}

TEST_F(FlowCommandsTest, FlowCoversTakeTheFlowsDoneHandshake) {
  Run(EventCmdFlowTransitionCover, {6});
  ASSERT_EQ(recorder_.Names(), Steps{"TransitionStartCover"});
  const auto cover = recorder_.ArgumentsOf("TransitionStartCover");
  EXPECT_EQ(std::get<int32_t>(cover[0]), 6);
  EXPECT_EQ(std::get<uint32_t>(cover[1]), rex::GuestAddressOfFunction<&FlowSetTransitionDone>());
  EXPECT_EQ(std::get<uint32_t>(cover[2]), 0u) << "no drawing";
  EXPECT_EQ(*gFlowTransitionDone, 0);

  Run(EventCmdFlowTransitionCoverSound, {kTransitionKeepType});
  ASSERT_EQ(recorder_.Names(), Steps{"TransitionStartCoverSound"});
  const auto sound = recorder_.ArgumentsOf("TransitionStartCoverSound");
  EXPECT_EQ(std::get<int32_t>(sound[0]), kTransitionKeepType);
  EXPECT_EQ(std::get<uint32_t>(sound[1]), 0u);
  EXPECT_EQ(*gFlowTransitionDone, 1) << "set at once";

  *gFlowTransitionDone = 0;
  EXPECT_EQ(Run(EventCmdFlowTransitionDone, {}), 1u);
  EXPECT_EQ(*gFlowTransitionDone, 1);
}

TEST_F(FlowCommandsTest, SceneDoneWaitWithTheByteSetStopsTheAudioInTheSameFrame) {
  (*gEventSceneDoneFlags)[slot_] = 1;
  EXPECT_EQ(Run(EventCmdSceneDoneWait, {}), 1u);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_EQ(recorder_.Names(), kStopBanksAndStreams) << "the fog is left alone";
  EXPECT_EQ(std::get<int32_t>(recorder_.heard[0].arguments[0]), -1);
  EXPECT_EQ(std::get<int32_t>(recorder_.heard[1].arguments[0]), 15);
  EXPECT_EQ(std::get<int32_t>(recorder_.heard[2].arguments[0]), -1);
}

// A script of context 1 that runs command 0 (stop all audio next) or 1 (the
// scene-done wait) of extension set 1, then sets v5 = 7; the commands are
// reached at their guest entries through the image's tables.
class FlowScriptTest : public qvr1::testing::ScriptTest {
 protected:
  static constexpr uint32_t kSetTable = 0x82309DC8;
  static constexpr uint32_t kGroupTable = 0x82309E00;

  void SetUp() override {
    ScriptTest::SetUp();
    noted_.emplace();
    recorder_.otherwise = qvr1::testing::kSkip;
    rex::Store<uint32_t>(kScriptExtTablesAddress + 4, kSetTable);
    rex::Store<uint32_t>(kSetTable, kGroupTable);
    rex::Store<uint32_t>(kGroupTable, 0x82154688);
    rex::Store<uint32_t>(kGroupTable + 4, 0x821546C8);
    (*gEventSceneDoneFlags)[0] = 0;
    (*gEventSceneDoneFlags)[1] = 0;
  }
  // Starts the script in context 1 and runs its first frame.
  void StartWith(int16_t command) {
    ScriptAssembler code;
    code.Op("ScriptOpCommand", {I16(command)}).Op("ScriptOpMove", {I8(7), R(5)});
    code.Op("ScriptOpWait", {I16(1000)});
    ScriptContextAlloc(-1);
    slot_ = Start(MakeScriptBank(code));
    ASSERT_EQ(slot_, 1);
    ScriptContextSetParam44(slot_, 1);
    work_ = TaskOf(slot_, 0) + kScriptTaskWorkOffset;
    Frames();
  }
  ScriptTaskWork& Work() { return ScriptWorkAt(work_); }
  uint32_t V5() { return Thread(slot_).v[5]; }
  // Runs a frame; the steps it made.
  Steps Frame() {
    recorder_.heard.clear();
    Frames();
    return recorder_.Names();
  }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
  int32_t slot_ = 0;
  uint32_t work_ = 0;
};

// Run with the context running, and with it paused after the command's frame.
class StopAllAudioTest : public FlowScriptTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StopAllAudioTest, CostsOneFrameAndItsHookRunsEvenInAPausedContext) {
  const bool paused = GetParam();
  StartWith(0);
  EXPECT_EQ(*gFlowSignal, 1) << "the flow is signalled in the command's frame";
  EXPECT_EQ(recorder_.Names(), Steps{}) << "the audio plays on until the next frame";
  EXPECT_EQ(Work().pre_hook_b, 0x82150978u);
  EXPECT_EQ(V5(), 0u);
  if (paused) Context(slot_).state = kScriptStatePaused;

  *gFogEnable = kFogOn;
  EXPECT_EQ(Frame(), kStopBanksAndStreams);
  EXPECT_EQ(*gFogEnable, 0u) << "fog off";
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_EQ(V5(), paused ? 0u : 7u) << "the script goes on in the hook's frame unless paused";
  if (paused) {
    Context(slot_).state = kScriptStateRunning;
    EXPECT_EQ(Frame(), Steps{}) << "the hook ran once";
    EXPECT_EQ(V5(), 7u);
  }
}
INSTANTIATE_TEST_SUITE_P(RunningAndPaused, StopAllAudioTest, ::testing::Bool());

TEST_F(FlowScriptTest, SceneDoneWaitHoldsUntilItsOwnContextsByteIsSet) {
  StartWith(1);
  EXPECT_EQ(Work().pre_hook_b, 0x82150AC0u);
  EXPECT_EQ(recorder_.Names(), Steps{});
  (*gEventSceneDoneFlags)[0] = 1;
  EXPECT_EQ(Frame(), Steps{}) << "the other context's byte does not end the wait";
  EXPECT_EQ(V5(), 0u);
  (*gEventSceneDoneFlags)[1] = 1;
  EXPECT_EQ(Frame(), kStopBanksAndStreams);
  EXPECT_EQ(V5(), 7u) << "the script goes on in the frame the byte is seen";
  EXPECT_EQ(Work().pre_hook_b, 0u);
}

}  // namespace
