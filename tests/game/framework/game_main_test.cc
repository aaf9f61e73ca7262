// The game's main function and the game systems' start-up, watched through
// their steps (game/core/steps/step_watch.h): every step is recorded by name and
// arguments before it runs or a stand-in takes it over, and the systems' start-up
// notes the renderer's settings its draw helpers make in their place among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/battle/battle_fx_views.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/framework/frame_control.h"
#include "game/framework/game_main.h"
#include "game/framework/game_systems.h"
#include "game/frontend/front_b_views.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/helpers/debug_text.h"
#include "game/render/state/draw_context.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/display_config.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow/platform/platform_ops.h"
#include "game/scene/flow/services/draw_hooks.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/scene/flow_control/flow_init.h"
#include "game/scene/scene_a_views.h"
#include "game/script/event_objects/event_views.h"
#include "game/services/loader/loader_services.h"
#include "game/stage/records/constants.h"
#include "game/ui/hub_views.h"
#include "game/ui/options_views.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"

namespace {

using qvr1::testing::Gives;
using qvr1::testing::kSkip;
using qvr1::testing::StandIn;
using qvr1::testing::StepArguments;
using qvr1::testing::StepRecorder;
using qvr1::testing::Steps;

constexpr uint32_t kScratchBlock = 0x40000000;

}  // namespace

// A renderer that reports a 1280 x 720 display.
int32_t FwTestDisplayWidth(uint32_t) { return 1280; }
int32_t FwTestDisplayHeight(uint32_t) { return 720; }
REX_FUNC(FwTestDisplayWidth);
REX_FUNC(FwTestDisplayHeight);
// The recorder the renderer's settings are noted in, among the steps it heard (none: not noted).
qvr1::testing::StepRecorder* g_renderer_notes = nullptr;
void NoteRendererSetting(const char* name, std::vector<StepValue> arguments = {}) {
  if (g_renderer_notes != nullptr) g_renderer_notes->heard.push_back({name, std::move(arguments)});
}
// The renderer's pair setting, projection, view and scissor switch, noted in their place among the steps.
void FwTestSetPair(uint32_t, int32_t a, int32_t b) { NoteRendererSetting("renderer pair", {a, b}); }
void FwTestSetProjection(uint32_t) { NoteRendererSetting("renderer projection"); }
void FwTestSetView(uint32_t) { NoteRendererSetting("renderer view"); }
void FwTestSetScissorEnable(uint32_t, uint32_t on) { NoteRendererSetting("renderer scissor", {on}); }
REX_FUNC(FwTestSetPair);
REX_FUNC(FwTestSetProjection);
REX_FUNC(FwTestSetView);
REX_FUNC(FwTestSetScissorEnable);
// The renderer's scaled-parameter (gamma) setting, which the scene flow's start gives.
void FwTestSetGamma(uint32_t, float) {}
REX_FUNC(FwTestSetGamma);
// Every operation of the platform's service, notification and user-context
// components: 0 (not ready, no notification, no user).
uint32_t FwTestComponentAnswer(uint32_t) { return 0; }
REX_FUNC(FwTestComponentAnswer);
// The output's 16:9 extents, and the projection's build and the scissor rectangle, which keep nothing.
float FwTestAspectX(uint32_t) { return 16.0f; }
float FwTestAspectY(uint32_t) { return 9.0f; }
void FwTestKeepNothing() {}
REX_FUNC(FwTestAspectX);
REX_FUNC(FwTestAspectY);
REX_FUNC(FwTestKeepNothing);

namespace {

const Steps kStartUp = {"MemGlobalHeapCreate", "SystemInit",       "SystemWorkCreate", "ResourcePackBind",
                        "GameSystemsStart",    "MainPlatformCall", "PeriodicInit"};
const Steps kFrameHead = {"NotifyListenerPoll", "StubReturnZero"};
const Steps kFrame = {"SystemUpdate",   "StreamChannelsUpdate", "SaveStep",       "PortUpdate",      "PadUpdate",
                      "DrawFrameReset", "TaskRunAll",           "PeriodicUpdate", "SoundDriverTick", "MediaServerExec",
                      "LoaderService",  "ScreenMessageFrame",   "SystemPresent"};
const Steps kTeardown = {"FrontFxTerm",    "SystemShutdown",       "SystemWorkRelease", "StreamChannelsShutdown",
                         "LoaderShutdown", "MemGlobalHeapShutdown"};
// The draw configuration and the flow set the renderer's pair too, while their steps run.
const Steps kSystemsStart = {"DrawConfigInit",
                             "renderer pair",
                             "PoolCreate",
                             "renderer pair",
                             "LoaderInit",
                             "StreamChannelsInit",
                             "SaveInit",
                             "PortInit",
                             "PadInit",
                             "sdk::sys::SysVirtualAlloc",
                             "DrawInit",
                             "MatrixStackInit",
                             "renderer projection",
                             "renderer view",
                             "renderer scissor",
                             "MediaServerSetParams",
                             "SceneLightPoolInit",
                             "TaskSystemInit",
                             "FlowInit",
                             "renderer pair"};

// One step of the game's shift register, for the expected seeds.
uint32_t ShiftRegisterStep(uint32_t seed) { return (seed << 1) | (((seed >> 31) ^ (seed >> 4)) & 1); }

// Every step is recorded, under the platform, the work block and the components
// GameMain and the systems' start-up reach.
class GameMainFixture : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    work_ = sdk::crt::malloc(sizeof(SystemWork));
    MemHeapConstruct(gGlobalHeap.address());  // the global initialisers' part, before main
    // The service, notification and user-context components the scene flow and the stream channels call.
    component_ = sdk::crt::malloc(4 + 4 * kComponentSlots);
    rex::Store<uint32_t>(component_, component_ + 4);
    for (uint32_t slot = 0; slot < kComponentSlots; ++slot) {
      rex::Store<uint32_t>(component_ + 4 + 4 * slot, rex::GuestAddressOfFunction<&FwTestComponentAnswer>());
    }
    InstallComponents();
  }
  void TearDown() override {
    sdk::crt::free(component_);
    sdk::crt::free(work_);
    GuestTest::TearDown();
  }

  // The teardown's SystemGlobalClear empties gSystem: each run gets the components again.
  void InstallComponents() {
    gSystem->components[0].object = component_;
    gSystem->components[2].object = component_;
    gSystem->components[3].object = component_;
  }

  // GameMain with the exit query answering 1 after `frames` frames.
  int32_t RunGameMain(int frames, int32_t argc = 0, uint32_t argv = 0) {
    InstallComponents();
    recorder_.heard.clear();
    exit_queries_ = 0;
    tasks_run_ = 0;
    frames_to_run_ = frames;
    return GameMain(argc, argv);
  }

  static Steps Expected(int frames) {
    Steps steps = kStartUp;
    for (int frame = 0; frame < frames; ++frame) {
      steps.insert(steps.end(), kFrameHead.begin(), kFrameHead.end());
      steps.insert(steps.end(), kFrame.begin(), kFrame.end());
    }
    steps.insert(steps.end(), kFrameHead.begin(), kFrameHead.end());
    steps.insert(steps.end(), kTeardown.begin(), kTeardown.end());
    return steps;
  }

  static constexpr uint32_t kComponentSlots = 11;
  StepRecorder recorder_;
  qvr1::testing::CallsHeard calls_heard_{recorder_};
  uint32_t work_ = 0;
  uint32_t component_ = 0;
  int frames_to_run_ = 0;
  int exit_queries_ = 0;
  int tasks_run_ = 0;
  bool system_kept_at_work_release_ = false;
  uint32_t allocations_at_work_release_ = 0;  // the heap's blocks in use once the shared reference let go
  bool change_frame_settings_in_tasks_ = false;
  std::vector<uint8_t> draw_config_;         // the record DrawConfigInit received
  std::vector<uint32_t> scratch_arguments_;  // SysVirtualAlloc's
};

// Stand-ins run in place of the platform, the system work block, the renderer's
// presentation and the systems' start-up under GameMain.
class GameMainTest : public GameMainFixture {
 protected:
  void SetUp() override {
    GameMainFixture::SetUp();
    recorder_.stand_ins = {
        {"SystemInit", Gives(1u)},
        {"SystemWorkCreate", kSkip},
        {"ResourcePackBind", kSkip},
        {"GameSystemsStart",
         [](StepArguments) -> std::optional<StepValue> {
           *gFrameDisplayWidth = 1280.0f;
           *gFrameDisplayHeight = 720.0f;
           *gFrameExtentX = 640.0f;
           *gFrameExtentY = 360.0f;
           return std::monostate{};
         }},
        {"NotifyListenerPoll", kSkip},
        {"StubReturnZero",
         [this](StepArguments) -> std::optional<StepValue> { return exit_queries_++ == frames_to_run_ ? 1u : 0u; }},
        {"SystemUpdate", kSkip},
        // The vibration lists and pads are set up by the start-up that these tests take over.
        {"PortUpdate", kSkip},
        {"PadUpdate", kSkip},
        {"TaskRunAll",
         [this](StepArguments) -> std::optional<StepValue> {
           if (change_frame_settings_in_tasks_) *gFrameDisplayWidth = 640.0f;
           gDebugTextChars->cell[tasks_run_++] = 'x';  // a task's debug text, one cell further each frame
           return std::monostate{};
         }},
        {"MediaServerExec", Gives(int32_t{0})},
        {"ScreenMessageFrame", kSkip},
        {"SystemPresent", kSkip},
        {"SystemShutdown", kSkip},
        {"SystemWorkRelease",
         [this](StepArguments) -> std::optional<StepValue> {
           system_kept_at_work_release_ = gSystem->components[0].object != 0;
           allocations_at_work_release_ = gGlobalHeap->allocation_count;
           return std::monostate{};
         }},
    };
  }
};

TEST_F(GameMainTest, StartUpFramesAndTeardownRunTheirStepsInOrder) {
  for (int frames : {0, 1, 3}) {
    MemHeapConstruct(gGlobalHeap.address());
    *gSystemWork = work_;
    EXPECT_EQ(RunGameMain(frames), 0);
    EXPECT_EQ(recorder_.Names(), Expected(frames)) << frames << " frames";
    EXPECT_EQ(*gFrameReady, 1);
    EXPECT_EQ(*gLoaderCompressedMode, 1);
    EXPECT_EQ(*gMainPlatformFlag, 1);
  }
}

TEST_F(GameMainTest, StepsGetThePlatformObjectTheWorkBlockAndTheCommandLine) {
  *gSystemWork = work_;
  RunGameMain(1, 2, 0x1000);
  using Arguments = std::vector<StepValue>;
  const Arguments made = recorder_.ArgumentsOf("SystemInit");
  ASSERT_EQ(made.size(), 1u);
  const StepValue object = made[0];
  EXPECT_NE(object, StepValue{0u});
  for (const char* step : {"SystemUpdate", "SystemPresent", "SystemShutdown"}) {
    EXPECT_EQ(recorder_.ArgumentsOf(step), Arguments{object}) << step;
  }
  EXPECT_EQ(recorder_.ArgumentsOf("ScreenMessageFrame"), Arguments{StepValue{work_}});
  EXPECT_EQ(recorder_.ArgumentsOf("ResourcePackBind"),
            (Arguments{StepValue{work_}, gBuiltInResourcePackage.address()}));
  EXPECT_EQ(recorder_.ArgumentsOf("GameSystemsStart"), (Arguments{int32_t{2}, 0x1000u}));
}

// The platform object reaches SystemInit with every component empty, and its
// shared reference gives its block back to the heap at the teardown.
TEST_F(GameMainTest, ThePlatformObjectStartsEmptyAndItsSharedReferenceFreesIt) {
  *gSystemWork = work_;
  bool empty_at_init = false;
  uint32_t allocations_at_init = 0;
  recorder_.stand_ins["SystemInit"] = [&](StepArguments arguments) -> std::optional<StepValue> {
    const uint32_t object = std::get<uint32_t>(arguments[0]);
    empty_at_init = true;
    for (uint32_t component = 0; component < kSystemComponentCount; ++component) {
      const SharedRef& ref = *rex::GuestPtr<SharedRef>(SystemComponentRef(object, component));
      empty_at_init = empty_at_init && ref.object == 0 && ref.control == 0;
    }
    allocations_at_init = gGlobalHeap->allocation_count;
    return 1u;
  };
  RunGameMain(1);
  EXPECT_TRUE(empty_at_init);
  ASSERT_GE(allocations_at_init, 2u);
  EXPECT_EQ(allocations_at_work_release_, allocations_at_init - 2) << "the object and its control block";
}

// Each frame copies the work block's side-bar request and moves the screen by
// the band beside the 960-wide layout while the bars are asked for.
TEST_F(GameMainTest, EveryFrameTakesTheSideBarRequestIntoTheScreenOffset) {
  *gSystemWork = work_;
  SystemWork& work = SystemWorkAt(work_);
  work.switches.side_bar_request = 1;
  *gFrameWidth = 1280.0f;
  RunGameMain(1);
  EXPECT_EQ(work.switches.side_bar_mode, 1);
  EXPECT_EQ(work.screen.offset_x.Get(), (1280.0f - kScreenLayoutWidth) * kScreenCentreFactor);
  EXPECT_EQ(work.screen.offset_y.Get(), 0.0f);
}

TEST_F(GameMainTest, EveryFrameAdvancesTheRandomGeneratorBy32Steps) {
  constexpr uint32_t kSeed = 0x80000011;
  constexpr int kFrames = 4;
  *gRandomSeed = kSeed;
  *gSystemWork = work_;
  RunGameMain(kFrames);
  uint32_t expected = kSeed;
  for (int step = 0; step < 32 * kFrames; ++step) expected = ShiftRegisterStep(expected);
  EXPECT_EQ(*gRandomSeed, expected);
}

// Each frame clears the debug text before its tasks put theirs, so only the
// last frame's text is left.
TEST_F(GameMainTest, EveryFrameClearsTheDebugTextBeforeTheTasksRun) {
  *gSystemWork = work_;
  gDebugTextChars->cell[100] = 'y';
  RunGameMain(3);
  for (const int cell : {0, 1, 100}) EXPECT_EQ(gDebugTextChars->cell[cell], 0) << cell;
  EXPECT_EQ(gDebugTextChars->cell[2], 'x');
}

// The teardown empties the platform object's global after the work block's release.
TEST_F(GameMainTest, TeardownEmptiesTheSystemGlobalAfterTheWorkBlockIsReleased) {
  *gSystemWork = work_;
  RunGameMain(1);
  EXPECT_TRUE(system_kept_at_work_release_);
  for (uint32_t component = 0; component < kSystemComponentCount; ++component) {
    const SharedRef& ref = *rex::GuestPtr<SharedRef>(SystemComponentRef(gSystem.address(), component));
    EXPECT_EQ(static_cast<uint32_t>(ref.object), 0u) << component;
  }
}

TEST_F(GameMainTest, ScreenViewParametersAreWrittenOnceAfterTheSystemsStart) {
  change_frame_settings_in_tasks_ = true;
  *gSystemWork = work_;
  RunGameMain(2);
  struct Row {
    const char* name;
    rex::GuestGlobal<ViewParams>* record;
    float scale_x;
    float scale_y;
  };
  // K2 / (K1 x size) = 2 / size; K2 / size for the hub's first record; K3 / (K1 x size) = 1 / size.
  const Row rows[] = {
      {"battle effects", &gBattleFxViewParams, 2.0f / 1280, 2.0f / 720},
      {"scene flow", &gFlowViewParams, 2.0f / 1280, 2.0f / 720},
      {"hub A", &gHubViewParamsA, 1.0f / 1280, 1.0f / 720},
      {"hub B", &gHubViewParamsB, 2.0f / 1280, 2.0f / 720},
      {"front-end B", &gFrontBViewParams, 2.0f / 1280, 2.0f / 720},
      {"events", &gEventViewParams, 2.0f / 1280, 2.0f / 720},
      {"options", &gOptionsViewParams, 2.0f / 1280, 2.0f / 720},
      {"scene A first", &gSceneAViewParamsA, 1.0f / 1280, 1.0f / 720},
      {"scene A second", &gSceneAViewParamsB, 2.0f / 1280, 2.0f / 720},
  };
  for (const Row& row : rows) {
    const ViewParams& view = **row.record;
    EXPECT_EQ(view.extent_x, 640.0f) << row.name;
    EXPECT_EQ(view.extent_y, 360.0f) << row.name;
    EXPECT_FLOAT_EQ(view.cull_scale_x, row.scale_x) << row.name;
    EXPECT_FLOAT_EQ(view.cull_scale_y, row.scale_y) << row.name;
  }
}

// The stage's effect objects read the flag word at its own address: start-up
// writes bit 13 of the platform status there.
TEST_F(GameMainTest, StartUpWritesTheStageFlagWordWhereTheStageReadsIt) {
  ASSERT_EQ(gStageFieldFlag.address(), qvr1::stage::kFrameFlagWord);
  for (const uint32_t status : {0u, 0x2000u, 0xFFFFDFFFu, 0xFFFFFFFFu}) {
    *gPlatformStatus = status;
    rex::Store<uint32_t>(qvr1::stage::kFrameFlagWord, 7u);
    MemHeapConstruct(gGlobalHeap.address());
    *gSystemWork = work_;
    RunGameMain(1);
    EXPECT_EQ(rex::Load<uint32_t>(qvr1::stage::kFrameFlagWord), (status >> 13) & 1u) << std::hex << status;
  }
  *gPlatformStatus = 0u;
}

using FrameSyncTest = GameMainFixture;

TEST_F(FrameSyncTest, ClearsAPendingRequestWithoutWaiting) {
  for (uint8_t pending : {0, 1}) {
    *gFrameReady = 0;
    *gFramePending = pending;
    FrameSync();
    EXPECT_EQ(*gFrameReady, 1);
    EXPECT_EQ(*gFramePending, 0);
  }
}

class GameSystemsTest : public GameMainFixture {
 protected:
  void SetUp() override {
    GameMainFixture::SetUp();
    recorder_.stand_ins = {
        {"DrawConfigInit",
         [this](StepArguments arguments) -> std::optional<StepValue> {
           const uint8_t* bytes = rex::GuestPtr<uint8_t>(std::get<uint32_t>(arguments[0]));
           draw_config_.assign(bytes, bytes + sizeof(DisplayConfig));
           return std::nullopt;
         }},
        {"PoolCreate", kSkip},
        {"sdk::sys::SysVirtualAlloc",
         [this](StepArguments arguments) -> std::optional<StepValue> {
           for (const StepValue& argument : arguments) scratch_arguments_.push_back(std::get<uint32_t>(argument));
           return kScratchBlock;
         }},
        {"MediaServerSetParams", kSkip},
    };

    renderer_ = sdk::crt::malloc(8 + 4 * kRenderSlotCount);
    const uint32_t table = renderer_ + 8;
    rex::Store<uint32_t>(renderer_, table);
    rex::WriteOperationSlots(
        rex::GuestPtr<rex::OperationTable<kRenderSlotCount>>(table)->slots,
        {rex::Operation<&FwTestDisplayWidth>(kRenderSlotGetDisplayWidth),
         rex::Operation<&FwTestDisplayHeight>(kRenderSlotGetDisplayHeight),
         rex::Operation<&FwTestSetPair>(kRenderSlotSetFinalPassArgs),
         rex::Operation<&FwTestSetGamma>(kRenderSlotSetGamma), rex::Operation<&FwTestAspectX>(kRenderSlotGetAspectX),
         rex::Operation<&FwTestAspectY>(kRenderSlotGetAspectY),
         rex::Operation<&FwTestKeepNothing>(kRenderSlotBuildProjection),
         rex::Operation<&FwTestSetProjection>(kRenderSlotSetProjection),
         rex::Operation<&FwTestSetView>(kRenderSlotSetView),
         rex::Operation<&FwTestKeepNothing>(kRenderSlotSetScissorRect),
         rex::Operation<&FwTestSetScissorEnable>(kRenderSlotSetScissorEnable)});
    gSystem->renderer.object = renderer_;
    *gSystemWork = work_;
    // GameMain creates the system heap before the systems start; here the fixture does.
    heap_ = sdk::crt::malloc(kSystemHeapBytes);
    MemGlobalHeapCreate(heap_, kSystemHeapBytes, 0);
    recorder_.heard.clear();
    g_renderer_notes = &recorder_;
  }
  void TearDown() override {
    g_renderer_notes = nullptr;
    LoaderShutdown();
    sdk::crt::free(gTaskList->records);  // the task manager the systems' start-up made
    sdk::crt::free(gTaskList->free_ring);
    sdk::crt::free(heap_);
    sdk::crt::free(renderer_);
    GameMainFixture::TearDown();
  }
  static constexpr uint32_t kSystemHeapBytes = 4 << 20;  // room for the four stream channels
  uint32_t renderer_ = 0;
  uint32_t heap_ = 0;
};

TEST_F(GameSystemsTest, StartUpRunsEverySystemInOrderAndEndsWithTheFlowAndTransitionTasks) {
  GameSystemsStart(0, 0);
  EXPECT_EQ(recorder_.Names(), kSystemsStart);
  EXPECT_EQ(scratch_arguments_, (std::vector<uint32_t>{0, kDrawScratchBytes, 0x20001000, 4}));
  EXPECT_EQ(gDrawScratch->start, kScratchBlock);
  EXPECT_EQ(*gFrameReady, 0);
  EXPECT_EQ(gTaskList->live_count, 2u) << "the flow task and the transition task";
  EXPECT_EQ(gTaskList->record_count, 256u);
  const auto hook = [](uint32_t slot) { return static_cast<uint32_t>(gDrawHookTable->hooks[slot]); };
  EXPECT_EQ(hook(3), rex::GuestAddressOfFunction<DrawHookDefault>());
  EXPECT_EQ(hook(4), rex::GuestAddressOfFunction<SceneHookSave>());
  EXPECT_EQ(hook(5), rex::GuestAddressOfFunction<SceneHookRestore>());
  EXPECT_EQ(hook(6), rex::GuestAddressOfFunction<SceneHookCopyOut>());
  EXPECT_EQ(hook(7), rex::GuestAddressOfFunction<SceneHookCopyIn>());
  EXPECT_EQ(SystemWorkAt(work_).data_root.present, 1u);
  EXPECT_EQ(rex::ReadGuestString(rex::GuestAddressOf(SystemWorkAt(work_).data_root.root), 16), "game:");
}

// The start-up's draw settings: the current matrix made the identity before the
// view takes it, the fog off, light mode 1 and a white global colour, and the
// renderer's pair (0, 0) and scissor on, noted where the order test reads them.
TEST_F(GameSystemsTest, StartUpLeavesTheDrawSettingsAtTheirDefaults) {
  for (int i = 0; i < 16; ++i) {
    gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's constant
    gMatrixCurrent->m[i] = 3.0f;
    gViewMatrix->m[i] = 5.0f;
  }
  *gFogEnable = kFogOn;
  gDrawContext->light_mode = 0;
  *gDrawGlobalColor = {0.0f, 0.0f, 0.0f, 0.0f};
  GameSystemsStart(0, 0);
  for (int i = 0; i < 16; ++i) {
    const float identity = i % 5 == 0 ? 1.0f : 0.0f;
    EXPECT_EQ(gMatrixCurrent->m[i], identity) << i;
    EXPECT_EQ(gViewMatrix->m[i], identity) << i;
  }
  EXPECT_EQ(*gFogEnable, 0u);
  EXPECT_EQ(gDrawContext->light_mode, 1);
  const Vec4& colour = *gDrawGlobalColor;
  EXPECT_EQ((std::vector<float>{colour.x, colour.y, colour.z, colour.w}), (std::vector<float>{1, 1, 1, 1}));
  const auto pool = std::find_if(recorder_.heard.begin(), recorder_.heard.end(),
                                 [](const qvr1::testing::HeardStep& step) { return step.name == "PoolCreate"; });
  ASSERT_LT(pool + 1, recorder_.heard.end());
  EXPECT_EQ(pool[1].name, "renderer pair");
  EXPECT_EQ(pool[1].arguments, (std::vector<StepValue>{int32_t{0}, int32_t{0}}));
  EXPECT_EQ(recorder_.ArgumentsOf("renderer scissor"), (std::vector<StepValue>{1u}));
}

TEST_F(GameSystemsTest, DrawConfigurationCarriesTheDisplaySize) {
  GameSystemsStart(0, 0);
  ASSERT_EQ(draw_config_.size(), 42u);
  const auto u16 = [this](size_t offset) {
    return static_cast<uint16_t>(draw_config_[offset] << 8 | draw_config_[offset + 1]);
  };
  const auto u32 = [&](size_t offset) { return static_cast<uint32_t>(u16(offset)) << 16 | u16(offset + 2); };
  const std::vector<uint8_t> head(draw_config_.begin(), draw_config_.begin() + 6);
  EXPECT_EQ(head, (std::vector<uint8_t>{2, 0, 0, 0, 1, 1}));
  EXPECT_EQ(u16(6), 1280);
  EXPECT_EQ(u16(8), 720);
  EXPECT_EQ(u16(10), 796) << "trunc(1280 / 720 x 448)";
  EXPECT_EQ(u16(12), 448);
  EXPECT_EQ(u16(14), 128);
  EXPECT_EQ(u32(16), 0x80000u);
  EXPECT_EQ(u16(20), 128);
  EXPECT_EQ(u16(22), 64);
  EXPECT_EQ(u32(24), 128u);
  EXPECT_EQ(u32(28), 128u);
  EXPECT_EQ(draw_config_[32], 1);
  EXPECT_EQ(u16(38), 1280);
  EXPECT_EQ(u16(40), 720);
}

}  // namespace
