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
#include "game/model/light/scene_lights.h"
#include "game/model/message/message_window.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/render/effect/prim_object.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/flow_states.h"
#include "game/scene/flow_control/scene_dispatch.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/host/log_capture.h"

// A prim object of the work block's group that notes its release and delete.
std::vector<std::string> g_dispatch_prim_calls;
// The calls land in one shared vector, so their order relative to the delete can be checked as
// well as their number.
void DispatchTestPrimRelease(uint32_t) { g_dispatch_prim_calls.push_back("release"); }
// The flags are written into the note, so a delete with flags 1 reads "delete 1" and the test can
// check the argument through the text alone.
uint32_t DispatchTestPrimDelete(uint32_t object, uint32_t flags) {
  g_dispatch_prim_calls.push_back("delete " + std::to_string(flags));
  return object;
}
REX_FUNC(DispatchTestPrimRelease);
REX_FUNC(DispatchTestPrimDelete);
// Stays unfilled until the test that needs it writes the two functions above into their slots and
// stores the table's address in a prim.
REX_GLOBAL(rex::OperationTable<3>, gDispatchTestPrimTable);

namespace {

using qvr1::testing::Gives;
using qvr1::testing::kSkip;
using qvr1::testing::StepArguments;
using qvr1::testing::Steps;

// Compared name by name, so both the order and the number of calls count. SceneScreenAReset stands
// here twice because the teardown is expected to call it twice in a row. The length, 36 names, is
// also the offset at which EntrySteps starts reading, so a step added to the teardown must be
// added here too.
const Steps kTeardown = {"PadsClearAll",          "EventSceneReset",      "ScreenJReset",
                         "SceneScreenAReset",     "SceneScreenAReset",    "ScreenKReset",
                         "ScreenHReset",          "BattleSystemsReset",   "HudReset",
                         "CameraReset",           "BattleSceneReset",     "DialogReset",
                         "HubScreenReset",        "ScreenDReset",         "ScreenBReset",
                         "ScreenEReset",          "HubSubScreensReset",   "ScreenCReset",
                         "ScreenPReset",          "SkillCardReset",       "PanelWidgetReset",
                         "FlowScreenReset",       "ScreenGReset",         "ComAiReset",
                         "SceneScreenCReset",     "EventResourcesReset",  "EventSceneBlockReset",
                         "ScreenMReset",          "StreamStop",           "SoundCommandKillBank",
                         "SoundCommandStopSound", "SoundCommandStopBank", "StreamChannelsReset",
                         "DecompressWorkerWait",  "ScriptContextsInit",   "ScreenTransitionReset"};

// The four render-mode fields of the work block.
using RenderMode = std::tuple<int, int, float, int>;

// Turns the function address held in the flow task's update field back into a registered name. An
// address without a name gives an empty string, since a std::string must not be built from a null
// pointer.
std::string StateName() {
  const char* name = rex::FunctionTable::Instance().NameOf((*gFlowTask)->update);
  return name != nullptr ? name : "";
}

class SceneDispatchTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    noted_.emplace();
    pool_.emplace();
    *gFlowTask = TaskCreateNamed(rex::GuestAddressOfFunction<&FlowStateIdle>(), 0, 0, 0, 1, "flow");
    // Every step of the teardown stands in for nothing; the go-to-scene functions of the scenes a test dispatches
    // to run (guards).
    recorder_.otherwise = kSkip;
    // An answer of 1 tells the dispatch that the worker has finished; with 0 it would log a
    // message and leave the worker's buffer alone.
    recorder_.stand_ins["DecompressWorkerWait"] = Gives(1u);
    // These four are still recorded by name, but their real bodies run as well, unlike the steps
    // that the default above skips.
    recorder_.stand_ins.IfAsked({"SceneGoScreenK", "SceneGoScreenH", "SceneGoScreenG", "SceneGoScreenM1"},
                                qvr1::testing::kLetRun);
  }
  // The flow words and fields a dispatch may change, set to values it does not write.
  void SetBefore() {
    *gSceneRequest = 40;
    *gScenePending = 41;
    *gFlowSignal = 1;
    *gFlowTransitionDone = 1;
    // The values must differ from whatever a dispatch writes, or a field left alone could not be
    // told from one that was set. 42, for example, is the scene number that remains when a
    // dispatch does not store its own.
    GameState& state = *gGameState;
    state.current_scene = 42;
    state.game_mode = 9;
    state.flow_flag = 9;
    state.interrupt = 1;
    state.dispatch_word = 9;
    DrawSwitches& s = SystemWorkAt(work_).switches;
    // The same four values form the `unchanged` tuple of the entry test, so the two must be edited
    // together.
    s.side_bar_request = 7, s.side_bar_textured = 7, s.side_bar_width = 0.5f, s.side_bar_texture = 7;
  }
  RenderMode Mode() const {
    const DrawSwitches& s = SystemWorkAt(work_).switches;
    return {s.side_bar_request, s.side_bar_textured, s.side_bar_width, s.side_bar_texture};
  }
  // The steps after the teardown.
  Steps EntrySteps() const {
    // Needs a record that holds exactly one dispatch from its first name on. With fewer names than
    // kTeardown has, the start iterator would lie past the end, so callers clear the record before
    // they dispatch.
    Steps names = recorder_.Names();
    return Steps(names.begin() + static_cast<std::ptrdiff_t>(kTeardown.size()), names.end());
  }

  void TearDown() override {
    // The pool is given up while the base fixture is still set up, the reverse of the order in
    // SetUp.
    pool_.reset();
    SceneTest::TearDown();
  }

  // Must be declared before the two members below that are built from it: members are constructed
  // in this order and destroyed in reverse, so the recorder outlives both of its users.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
  std::optional<qvr1::testing::GamePool> pool_;  // the pool the teardown resets
};

TEST_F(SceneDispatchTest, TearsDownInItsFixedOrderThenClearsTheFlowWords) {
  SetBefore();
  // Scene 4 has no entry steps, so the whole record can be compared with the teardown list.
  SceneDispatch(4);
  EXPECT_EQ(recorder_.Names(), kTeardown);
  EXPECT_EQ(recorder_.ArgumentsOf("SoundCommandStopSound"), (std::vector<StepValue>{0, -1, 1}));
  EXPECT_EQ(recorder_.ArgumentsOf("SoundCommandKillBank"), (std::vector<StepValue>{15}));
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
  // Fields in the order of Mode(): request, textured, width, texture. `unchanged` repeats what
  // SetBefore stores, so a row that uses it proves that the entry wrote none of the four.
  const RenderMode j{1, 0, 1.0f, 1}, screen{1, 1, 1.0f, 1}, event{1, 1, 1.0f, 0}, unchanged{7, 7, 0.5f, 7};
  struct Case {
    int32_t scene;
    Steps steps;
    int32_t current, mode;
    const char* state;
    int32_t flow_flag, request;
    RenderMode render;
  };
  // Scene 7 is the odd row: the current scene keeps the 42 from SetBefore, while the 7 ends up in
  // the scene request instead. The other rows store their own number as the current scene and
  // leave no request.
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
    // Each case starts again from the marker values, because the dispatch before it has
    // overwritten them.
    SetBefore();
    recorder_.heard.clear();
    SceneDispatch(c.scene);
    EXPECT_EQ(EntrySteps(), c.steps);
    EXPECT_EQ(gGameState->current_scene, c.current);
    EXPECT_EQ(gGameState->game_mode, c.mode);
    EXPECT_EQ(StateName(), c.state);
    EXPECT_EQ(gGameState->flow_flag, c.flow_flag);
    EXPECT_EQ(*gSceneRequest, c.request);
    // SetBefore raised the signal to 1, so a 0 here shows that the entry cleared it; an unlisted
    // scene leaves it at 1.
    EXPECT_EQ(*gFlowSignal, 0);
    EXPECT_EQ(Mode(), c.render);
  }
  // The record was cleared at the start of each pass, so these are the arguments of the last case,
  // scene 25: cover type 10.
  EXPECT_EQ(recorder_.ArgumentsOf("TransitionStartCoverSound"), (std::vector<StepValue>{10, 0u}));
}

TEST_F(SceneDispatchTest, TheSceneOfScreenHCoversWithTypeOne) {
  SceneDispatch(6);
  EXPECT_EQ(recorder_.ArgumentsOf("TransitionStartCoverSound"), (std::vector<StepValue>{1, 0u}));
  // Must be checked before scene 0 is dispatched, which sets the field to 1.
  EXPECT_EQ(gGameState->after_reset, 0) << "only scene 0 marks the reset";
  SceneDispatch(0);
  EXPECT_EQ(gGameState->after_reset, 1);
  EXPECT_EQ(gGameState->demo_event_index, 0);
}

TEST_F(SceneDispatchTest, EndsTheTasksOfTheSwitchedRangeOnly) {
  // The priorities sit on both edges of the range: 0x1000 and 0xEFFF are the first and last that
  // end, 0x0FFF and 0xF000 the nearest that survive.
  for (uint32_t priority : {0x0FFFu, 0x1000u, 0x8000u, 0xEFFFu, 0xF000u, 0xFF00u}) CreateTask(priority);
  SceneDispatch(3);
  // The leading 0 belongs to none of the six tasks created above.
  EXPECT_EQ(LivePriorities(), (std::vector<uint32_t>{0, 0x0FFF, 0xF000, 0xFF00}));
}

// What the scene held goes back after the sound is silenced: the loader's
// requests, the message window, the registry lists and the prims before the
// decompression worker is waited for; the pool, the switched tasks and the
// scene lights after it, before the script contexts start again.
TEST_F(SceneDispatchTest, TheTeardownGivesBackWhatTheSceneHeldInItsOrder) {
  const qvr1::testing::LoaderPools loader;
  qvr1::testing::LoaderPools::Finished();
  qvr1::testing::GamePool::Block(64);
  // A container without files in list C, over storage of the test's own.
  const uint32_t container = Block(32);
  const uint32_t storage = Block(4);
  rex::Store<uint32_t>(storage, container);
  // Begin and end lie one 4-byte entry apart, so the list holds a single container pointer and
  // counts as filled until the teardown empties it.
  SystemWorkAt(work_).lists.c = {storage, storage + 4, storage + 4, 0};
  // 0x2000 lies inside the switched range of 0x1000 to 0xEFFF, so this task has to end.
  const uint32_t task = CreateTask(0x2000);
  SceneLightPoolInit();
  ASSERT_NE(SceneLightAlloc(), 0u);
  MessageRecord& message = SystemWorkMessageWindow(work_);
  message.flags = 5;
  message.state = 1;
  message.openness = 1.0f;
  const uint32_t prim = Block(8);
  // The prim's first word points at its operation table, which is how the teardown's release and
  // delete reach the two noting functions.
  rex::Store<uint32_t>(prim, rex::FillOperationTable(gDispatchTestPrimTable,
                                                     {rex::Operation<&DispatchTestPrimDelete>(kPrimObjectDelete),
                                                      rex::Operation<&DispatchTestPrimRelease>(kPrimObjectRelease)}));
  PrimGroup& group = SystemWorkAt(work_).prim_group;
  group.slots[1] = prim;
  // The vector is global and would otherwise carry notes over from an earlier run of this test in
  // the same process.
  g_dispatch_prim_calls.clear();

  struct Held {
    int32_t requests, blocks, lights;
    bool list_c, message, prim, task;
    bool operator==(const Held&) const = default;
  };
  const auto held = [&] {
    const GuestVector& list = SystemWorkAt(work_).lists.c;
    return Held{qvr1::testing::RequestsTaken(),
                qvr1::testing::GamePool::BlocksInUse(),
                gSceneLightPool->count,
                list.end != list.begin,
                message.flags != 0 || message.state != kMessageIdle,
                group.slots[1] != 0,
                rex::GuestPtr<TaskRecord>(task)->update != kTaskDead};
  };
  std::vector<Held> seen;
  const auto note = [&](StepValue result) {
    // `result` is copied because it is a parameter that is gone once `note` returns. `seen` and
    // `held` are captured by reference and must live until the dispatch is over.
    return [&seen, &held, result](StepArguments) -> std::optional<StepValue> {
      seen.push_back(held());
      return result;
    };
  };
  recorder_.stand_ins["StreamChannelsReset"] = note(std::monostate{});
  recorder_.stand_ins["DecompressWorkerWait"] = note(1u);
  recorder_.stand_ins["ScriptContextsInit"] = note(std::monostate{});
  SceneDispatch(4);
  const std::vector<Held> expected = {
      {1, 1, 1, true, true, true, true}, {0, 1, 1, false, false, false, true}, {0, 0, 0, false, false, false, false}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(g_dispatch_prim_calls, (std::vector<std::string>{"release", "delete 1"}));
  EXPECT_EQ(message.openness.Get(), 0.0f);
}

TEST_F(SceneDispatchTest, TheWorkersBufferIsFreedOnlyOnceItsJobIsOver) {
  DecompressWorker& worker = rex::GuestPtr<Renderer>(PlatformRenderer())->decompress_worker;
  const uint32_t buffer = qvr1::testing::GamePool::Block(64);
  worker.source = buffer;
  {
    qvr1::testing::LogCapture log;
    // An answer of 0 plays a worker that is still busy when the time runs out.
    recorder_.stand_ins["DecompressWorkerWait"] = Gives(0u);
    SceneDispatch(4);
    EXPECT_TRUE(log.Contains("the decompression worker did not finish within 10000 ms; its buffer is left to it"));
  }
  // A worker that is still running may yet read this buffer, so its address has to stay in place.
  EXPECT_EQ(worker.source, buffer);
  EXPECT_EQ(recorder_.ArgumentsOf("DecompressWorkerWait").at(1), StepValue{kDecompressWaitMs});

  recorder_.heard.clear();
  worker.source = qvr1::testing::GamePool::Block(64);
  std::vector<int32_t> in_use_at_wait;
  // The count is taken inside the wait itself; read after the dispatch, it could not show whether
  // the buffer was freed before or after the worker finished.
  recorder_.stand_ins["DecompressWorkerWait"] = [&](StepArguments) -> std::optional<StepValue> {
    in_use_at_wait.push_back(qvr1::testing::GamePool::BlocksInUse());
    return 1u;
  };
  SceneDispatch(4);
  // The 1 is the new block alone; the block from the first dispatch is no longer counted by then.
  EXPECT_EQ(in_use_at_wait, std::vector<int32_t>{1}) << "the worker's buffer is still held while it is waited for";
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
  // The cases share one flow task, so only the first starts from FlowStateIdle. The interrupt for
  // scene 12 arrives after FlowScreenKWait has been entered.
  const Case cases[] = {{5, "FlowScreenKWait", 5, 0},
                        {12, "FlowM1ScreenGWait", 12, 1},
                        {25, "FlowM5ScreenM1Wait", 25, 5},
                        {3, "FlowSceneScreenAWait", 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Request 8 is posted first so that the check for kNoScene below proves the switch dropped it.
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
    // Only dispatches are counted, as the scene's own wait state may record other steps in this
    // second run.
    EXPECT_EQ(std::count(names.begin(), names.end(), "SceneDispatch"), 0) << "one interrupt, one dispatch";
  }
}

}  // namespace
