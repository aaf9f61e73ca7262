// The hard scene switch, watched through its steps: the teardown in its fixed
// order, the entry of each entry scene, the task range it ends, the wait for
// the decompression worker, and interrupts that the flow task carries out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/flow_states.h"
#include "game/scene/flow_control/scene_dispatch.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/module_calls_noted.h"

namespace {

using qvr1::testing::Gives;
using qvr1::testing::kSkip;
using qvr1::testing::StandIn;
using qvr1::testing::StepArguments;
using qvr1::testing::Steps;

// Lets its step run.
const StandIn kRun = [](StepArguments) { return std::optional<StepValue>{}; };

const Steps kTeardown = {"PadsClearAll",
                         "EventSceneReset",
                         "ScreenJReset",
                         "SceneScreenAReset",
                         "SceneScreenAReset",
                         "ScreenKReset",
                         "ScreenHReset",
                         "BattleSystemsReset",
                         "HudReset",
                         "CameraReset",
                         "BattleSceneReset",
                         "DialogReset",
                         "HubScreenReset",
                         "ScreenDReset",
                         "ScreenBReset",
                         "ScreenEReset",
                         "HubSubScreensReset",
                         "ScreenCReset",
                         "ScreenPReset",
                         "SkillCardReset",
                         "PanelWidgetReset",
                         "FlowScreenReset",
                         "ScreenGReset",
                         "ComAiReset",
                         "SceneScreenCReset",
                         "EventResourcesReset",
                         "EventSceneBlockReset",
                         "ScreenMReset",
                         "StreamStop",
                         "SoundCommandKillBank",
                         "SoundCommandStopSound",
                         "SoundCommandStopBank",
                         "StreamChannelsReset",
                         "LoaderCloseAll",
                         "LoaderReset",
                         "LoaderCloseParked",
                         "MessageRecordReset",
                         "SystemWorkListReleaseAll",
                         "PrimDestroyAll",
                         "DecompressWorkerWait",
                         "PoolReset",
                         "TaskKillPriorityRange",
                         "SceneLightPoolInit",
                         "ScriptContextsInit",
                         "ScreenTransitionReset"};

// The four render-mode fields of the work block.
using RenderMode = std::tuple<int, int, float, int>;

std::string StateName() {
  const char* name = rex::FunctionTable::Instance().NameOf((*gFlowTask)->update);
  return name != nullptr ? name : "";
}

class SceneDispatchTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    noted_.emplace();
    *gFlowTask = TaskCreateNamed(rex::GuestAddressOfFunction<&FlowStateIdle>(), 0, 0, 0, 1, "flow");
    // Every step of the teardown stands in for nothing; the go-to-scene functions run.
    recorder_.otherwise = kSkip;
    recorder_.stand_ins = {{"DecompressWorkerWait", Gives(1u)},
                           {"LoaderCloseParked", Gives(int32_t{0})},
                           {"SceneGoScreenK", kRun},
                           {"SceneGoScreenH", kRun},
                           {"SceneGoScreenG", kRun},
                           {"SceneGoScreenM1", kRun}};
  }
  // The flow words and fields a dispatch may change, set to values it does not write.
  void SetBefore() {
    *gSceneRequest = 40;
    *gScenePending = 41;
    *gFlowSignal = 1;
    *gFlowTransitionDone = 1;
    GameState& state = *gGameState;
    state.current_scene = 42;
    state.game_mode = 9;
    state.flow_flag = 9;
    state.interrupt = 1;
    state.dispatch_word = 9;
    DrawSwitches& s = SystemWorkAt(work_).switches;
    s.side_bar_request = 7, s.side_bar_textured = 7, s.side_bar_width = 0.5f, s.side_bar_texture = 7;
  }
  RenderMode Mode() const {
    const DrawSwitches& s = SystemWorkAt(work_).switches;
    return {s.side_bar_request, s.side_bar_textured, s.side_bar_width, s.side_bar_texture};
  }
  // The steps after the teardown.
  Steps EntrySteps() const {
    Steps names = recorder_.Names();
    return Steps(names.begin() + static_cast<std::ptrdiff_t>(kTeardown.size()), names.end());
  }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(SceneDispatchTest, TearsDownInItsFixedOrderThenClearsTheFlowWords) {
  SetBefore();
  SceneDispatch(4);
  EXPECT_EQ(recorder_.Names(), kTeardown);
  EXPECT_EQ(recorder_.ArgumentsOf("TaskKillPriorityRange"), (std::vector<StepValue>{0x1000u, 0xEFFFu, 0u}));
  EXPECT_EQ(recorder_.ArgumentsOf("SoundCommandStopSound"), (std::vector<StepValue>{0, -1, 1}));
  EXPECT_EQ(recorder_.ArgumentsOf("SoundCommandKillBank"), (std::vector<StepValue>{15}));
  EXPECT_EQ(recorder_.ArgumentsOf("MessageRecordReset"),
            (std::vector<StepValue>{rex::GuestAddressOf(SystemWorkAt(work_).message_window)}));
  EXPECT_EQ(recorder_.ArgumentsOf("PrimDestroyAll"),
            (std::vector<StepValue>{rex::GuestAddressOf(&SystemWorkAt(work_).prim_group)}));
  EXPECT_EQ(*gSceneRequest, kNoScene);
  EXPECT_EQ(*gScenePending, kNoScene);
  EXPECT_EQ(*gFlowTransitionDone, 0);
  EXPECT_EQ(gGameState->interrupt, 0);
  EXPECT_EQ(gGameState->flow_flag, 0);
  EXPECT_EQ(gGameState->dispatch_word, 0);
  EXPECT_EQ(*gSceneDispatchMark, -1);
  // An unlisted scene starts nothing: the state, the signal, the scene and the mode stay.
  EXPECT_EQ(StateName(), "FlowStateIdle");
  EXPECT_EQ(*gFlowSignal, 1);
  EXPECT_EQ(gGameState->current_scene, 42);
  EXPECT_EQ(gGameState->game_mode, 9);
}

TEST_F(SceneDispatchTest, EachEntrySceneStartsItsModuleAndStoresItsEntryState) {
  const RenderMode j{1, 0, 1.0f, 1}, screen{1, 1, 1.0f, 1}, event{1, 1, 1.0f, 0}, unchanged{7, 7, 0.5f, 7};
  struct Case {
    int32_t scene;
    Steps steps;
    int32_t current, mode;
    const char* state;
    int32_t flow_flag, request;
    RenderMode render;
  };
  const Case cases[] = {
      {0, {"ScreenJLoad", "ScreenJStart"}, 0, 0, "FlowScreenJWait", 0, kNoScene, j},
      {3, {"SceneFilesLoadA", "SceneScreenAStart"}, 3, 0, "FlowSceneScreenAWait", 0, kNoScene, screen},
      {5, {"ScreenKLoad", "SceneGoScreenK", "TransitionStartCoverSound"}, 5, 0, "FlowScreenKWait", 0, kNoScene, screen},
      {6,
       {"ScreenHRelease", "SceneGoScreenH", "TransitionStartCoverSound"},
       6,
       1,
       "FlowM1ScreenHWait",
       1,
       kNoScene,
       unchanged},
      {7,
       {"TransitionStartCoverSound", "EventSceneStartForMode", "EventSceneRequestNext"},
       42,
       1,
       "FlowM1FlowScreenDone",
       1,
       7,
       event},
      {12, {"ScreenGLoad", "SceneGoScreenG"}, 12, 1, "FlowM1ScreenGWait", 1, kNoScene, unchanged},
      {25,
       {"TransitionStartCoverSound", "EventResourcesRequest", "SceneGoScreenM1"},
       25,
       5,
       "FlowM5ScreenM1Wait",
       1,
       kNoScene,
       screen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    SetBefore();
    recorder_.heard.clear();
    SceneDispatch(c.scene);
    EXPECT_EQ(EntrySteps(), c.steps);
    EXPECT_EQ(gGameState->current_scene, c.current);
    EXPECT_EQ(gGameState->game_mode, c.mode);
    EXPECT_EQ(StateName(), c.state);
    EXPECT_EQ(gGameState->flow_flag, c.flow_flag);
    EXPECT_EQ(*gSceneRequest, c.request);
    EXPECT_EQ(*gFlowSignal, 0);
    EXPECT_EQ(Mode(), c.render);
  }
  EXPECT_EQ(recorder_.ArgumentsOf("TransitionStartCoverSound"), (std::vector<StepValue>{10, 0u}));
}

TEST_F(SceneDispatchTest, TheSceneOfScreenHCoversWithTypeOne) {
  SceneDispatch(6);
  EXPECT_EQ(recorder_.ArgumentsOf("TransitionStartCoverSound"), (std::vector<StepValue>{1, 0u}));
  EXPECT_EQ(gGameState->after_reset, 0) << "only scene 0 marks the reset";
  SceneDispatch(0);
  EXPECT_EQ(gGameState->after_reset, 1);
  EXPECT_EQ(gGameState->demo_event_index, 0);
}

TEST_F(SceneDispatchTest, EndsTheTasksOfTheSwitchedRangeOnly) {
  recorder_.stand_ins["TaskKillPriorityRange"] = kRun;
  for (uint32_t priority : {0x0FFFu, 0x1000u, 0x8000u, 0xEFFFu, 0xF000u, 0xFF00u}) CreateTask(priority);
  SceneDispatch(3);
  EXPECT_EQ(LivePriorities(), (std::vector<uint32_t>{0, 0x0FFF, 0xF000, 0xFF00}));
}

TEST_F(SceneDispatchTest, TheWorkersBufferIsFreedOnlyOnceItsJobIsOver) {
  const qvr1::testing::GamePool pool;
  DecompressWorker& worker = rex::GuestPtr<Renderer>(PlatformRenderer())->decompress_worker;
  const uint32_t buffer = qvr1::testing::GamePool::Block(64);
  worker.source = buffer;
  std::vector<bool> in_use_at_reset;
  recorder_.stand_ins["PoolReset"] = [&](StepArguments) -> std::optional<StepValue> {
    in_use_at_reset.push_back(PoolBlockSize(buffer) != 0);
    return std::monostate{};
  };
  {
    qvr1::testing::LogCapture log;
    recorder_.stand_ins["DecompressWorkerWait"] = Gives(0u);
    SceneDispatch(4);
    EXPECT_TRUE(log.Contains("the decompression worker did not finish within 10000 ms; its buffer is left to it"));
  }
  EXPECT_EQ(worker.source, buffer);
  EXPECT_NE(PoolBlockSize(buffer), 0u);
  EXPECT_EQ(recorder_.ArgumentsOf("DecompressWorkerWait").at(1), StepValue{kDecompressWaitMs});

  recorder_.heard.clear();
  recorder_.stand_ins["DecompressWorkerWait"] = Gives(1u);
  SceneDispatch(4);
  EXPECT_EQ(in_use_at_reset, (std::vector<bool>{true, false})) << "freed before the pool is reset";
  EXPECT_EQ(worker.source, 0u);
  EXPECT_EQ(recorder_.Names(), kTeardown);
}

// The flow task in its idle state carries out each interrupt once, at its next run.
TEST_F(SceneDispatchTest, TheFlowTaskDispatchesAnInterruptOnceAtItsNextRun) {
  recorder_.stand_ins["SceneDispatch"] = [](StepArguments arguments) -> std::optional<StepValue> {
    SceneDispatch(std::get<int32_t>(arguments[0]));
    return std::monostate{};
  };
  struct Case {
    int32_t scene;
    const char* state;
    int32_t current, mode;
  };
  const Case cases[] = {{5, "FlowScreenKWait", 5, 0},
                        {12, "FlowM1ScreenGWait", 12, 1},
                        {25, "FlowM5ScreenM1Wait", 25, 5},
                        {3, "FlowSceneScreenAWait", 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    SceneRequest(8, 1);
    FlowPostInterrupt(c.scene);
    recorder_.heard.clear();
    TaskRunAll();
    EXPECT_EQ(recorder_.ArgumentsOf("SceneDispatch"), (std::vector<StepValue>{c.scene}));
    EXPECT_EQ(StateName(), c.state);
    EXPECT_EQ(gGameState->current_scene, c.current);
    EXPECT_EQ(gGameState->game_mode, c.mode);
    EXPECT_EQ(*gSceneRequest, kNoScene) << "the request posted before the switch is gone";
    recorder_.heard.clear();
    TaskRunAll();
    const Steps names = recorder_.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "SceneDispatch"), 0) << "one interrupt, one dispatch";
  }
}

}  // namespace
