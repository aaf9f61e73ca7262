// The game's main function and the game systems' start-up, recorded: every
// service they call is wrapped at link time (see CMakeLists.txt), so a call
// made by the code under test is recorded by name before it goes on to the
// real service or to a stand-in. Calls made inside a service are not recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/battle/battle_fx_views.h"
#include "game/render/view/display_config.h"
#include "game/core/memory/mem_heap.h"
#include "game/platform/system/system_object.h"
#include "game/render/work/system_work.h"
#include "game/framework/frame_control.h"
#include "game/framework/game_main.h"
#include "game/framework/game_systems.h"
#include "game/services/loader/loader_services.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/work/system_work.h"
#include "game/frontend/front_b_views.h"
#include "game/render/state/draw_setup.h"
#include "game/render/view/render_settings.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/scene/flow.h"
#include "game/scene/random_bits.h"
#include "game/scene/scene_a_views.h"
#include "game/scene/scene_hooks.h"
#include "game/script/event_views.h"
#include "game/ui/hub_views.h"
#include "game/ui/options_views.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest_test.h"

namespace {

struct Recorder {
  std::vector<std::string> calls;
  int depth = 0;
  int frames_to_run = 0;
  int exit_queries = 0;
  std::vector<uint8_t> draw_config;        // the 42 bytes DrawConfigInit received
  std::vector<uint32_t> scratch_arguments;  // SysVirtualAlloc's
  bool change_frame_settings_in_tasks = false;
};
Recorder& State() {
  static Recorder recorder;
  return recorder;
}

// Records a call made by the code under test (not one made inside a service).
class Call {
 public:
  explicit Call(const char* name) {
    if (State().depth == 0) State().calls.emplace_back(name);
    ++State().depth;
  }
  ~Call() { --State().depth; }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
};

constexpr uint32_t kScratchBlock = 0x40000000;

void OnGameSystemsStart(int32_t, uint32_t) {
  *gFrameDisplayWidth = 1280.0f;
  *gFrameDisplayHeight = 720.0f;
  *gFrameExtentX = 640.0f;
  *gFrameExtentY = 360.0f;
}

uint32_t OnExitQuery() { return State().exit_queries++ == State().frames_to_run ? 1 : 0; }

void OnTaskRunAll() {
  if (State().change_frame_settings_in_tasks) *gFrameDisplayWidth = 640.0f;
}

uint32_t OnScratchAlloc(uint32_t address, uint32_t size, uint32_t type, uint32_t protect) {
  State().scratch_arguments = {address, size, type, protect};
  return kScratchBlock;
}

}  // namespace

#define QVR1_PASS(Name, Mangled, Ret, Params, Args) \
  extern "C" Ret __real_##Mangled Params;           \
  extern "C" Ret __wrap_##Mangled Params {          \
    const Call call(Name);                          \
    return __real_##Mangled Args;                   \
  }
#define QVR1_STUB(Name, Mangled, Ret, Params, Result) \
  extern "C" Ret __wrap_##Mangled Params {            \
    const Call call(Name);                            \
    return Result;                                    \
  }
#define QVR1_HOOK(Name, Mangled, Ret, Params, Hook) \
  extern "C" Ret __wrap_##Mangled Params {          \
    const Call call(Name);                          \
    return Hook;                                    \
  }

// DrawConfigInit also keeps a copy of the record it receives.
extern "C" void __real__Z14DrawConfigInitj(uint32_t config);
extern "C" void __wrap__Z14DrawConfigInitj(uint32_t config) {
  const Call call("DrawConfigInit");
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(config);
  State().draw_config.assign(bytes, bytes + sizeof(DisplayConfig));
  __real__Z14DrawConfigInitj(config);
}

QVR1_PASS("LoaderSetCompressedMode", _Z23LoaderSetCompressedModej, void, (uint32_t a0), (a0))
QVR1_PASS("MemGlobalHeapCreate", _Z19MemGlobalHeapCreatejjj, void, (uint32_t a0, uint32_t a1, uint32_t a2), (a0, a1, a2))
QVR1_PASS("SystemObjectClear", _Z17SystemObjectClearj, void, (uint32_t a0), (a0))
QVR1_PASS("SystemObjectMakeShared", _Z22SystemObjectMakeSharedjj, uint32_t, (uint32_t a0, uint32_t a1), (a0, a1))
QVR1_STUB("SystemInit", _Z10SystemInitj, uint32_t, (uint32_t), uint32_t(1))
QVR1_STUB("SystemWorkCreate", _Z16SystemWorkCreatej, void, (uint32_t), void())
QVR1_STUB("ResourcePackBind", _Z16ResourcePackBindjj, void, (uint32_t, uint32_t), void())
QVR1_HOOK("GameSystemsStart", _Z16GameSystemsStartij, void, (int32_t a0, uint32_t a1), OnGameSystemsStart(a0, a1))
QVR1_PASS("MainPlatformCall", _Z16MainPlatformCallv, void, (), ())
QVR1_PASS("PeriodicInit", _Z12PeriodicInitj, void, (uint32_t a0), (a0))
QVR1_STUB("NotifyListenerPoll", _Z18NotifyListenerPollj, void, (uint32_t), void())
QVR1_HOOK("StubReturnZero", _Z14StubReturnZerov, uint32_t, (), OnExitQuery())
QVR1_STUB("SystemUpdate", _Z12SystemUpdatej, void, (uint32_t), void())
QVR1_PASS("RenderUpdateScreenOffset", _Z24RenderUpdateScreenOffsetj, void, (uint32_t a0), (a0))
QVR1_PASS("StreamChannelsUpdate", _Z20StreamChannelsUpdatev, void, (), ())
QVR1_PASS("StubNoOp", _Z8StubNoOpv, void, (), ())
QVR1_PASS("DebugTextClear", _Z14DebugTextClearv, void, (), ())
QVR1_PASS("SaveStep", _Z8SaveStepv, void, (), ())
// The vibration lists and pads are set up by the start-up that these tests hook.
QVR1_STUB("PortUpdate", _Z10PortUpdatev, void, (), void())
QVR1_STUB("PadUpdate", _Z9PadUpdatev, void, (), void())
QVR1_PASS("DrawFrameReset", _Z14DrawFrameResetv, void, (), ())
QVR1_HOOK("TaskRunAll", _Z10TaskRunAllv, void, (), OnTaskRunAll())
QVR1_PASS("PeriodicUpdate", _Z14PeriodicUpdatev, void, (), ())
QVR1_PASS("SoundDriverTick", _Z15SoundDriverTickv, void, (), ())
QVR1_PASS("RandomBits", _Z10RandomBitsi, uint32_t, (int32_t a0), (a0))
QVR1_STUB("MediaServerExec", _Z15MediaServerExecv, int32_t, (), int32_t(0))
QVR1_PASS("LoaderService", _Z13LoaderServicev, void, (), ())
QVR1_STUB("ScreenMessageFrame", _Z18ScreenMessageFramej, void, (uint32_t), void())
QVR1_STUB("SystemPresent", _Z13SystemPresentj, void, (uint32_t), void())
QVR1_PASS("FrontFxTerm", _Z11FrontFxTermv, void, (), ())
QVR1_STUB("SystemShutdown", _Z14SystemShutdownj, void, (uint32_t), void())
QVR1_STUB("SystemWorkRelease", _Z17SystemWorkReleasev, void, (), void())
QVR1_PASS("SystemGlobalClear", _Z17SystemGlobalClearv, void, (), ())
QVR1_PASS("StreamChannelsShutdown", _Z22StreamChannelsShutdownv, void, (), ())
QVR1_PASS("LoaderShutdown", _Z14LoaderShutdownv, void, (), ())
QVR1_PASS("MemGlobalHeapShutdown", _Z21MemGlobalHeapShutdownv, void, (), ())
QVR1_STUB("PoolCreate", _Z10PoolCreatej, void, (uint32_t), void())
QVR1_PASS("RenderSetPlatformPair", _Z21RenderSetPlatformPairjj, uint32_t, (uint32_t a0, uint32_t a1), (a0, a1))
QVR1_PASS("LoaderInit", _Z10LoaderInitijjjjjjj, void, (int32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5, uint32_t a6, uint32_t a7), (a0, a1, a2, a3, a4, a5, a6, a7))
QVR1_PASS("StreamChannelsInit", _Z18StreamChannelsInitjjj, void, (uint32_t a0, uint32_t a1, uint32_t a2), (a0, a1, a2))
QVR1_PASS("SaveInit", _Z8SaveInitv, void, (), ())
QVR1_PASS("PortInit", _Z8PortInitv, void, (), ())
QVR1_PASS("PadInit", _Z7PadInitv, void, (), ())
QVR1_HOOK("SysVirtualAlloc", _ZN3sdk3sys15SysVirtualAllocEjjjj, uint32_t, (uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3), OnScratchAlloc(a0, a1, a2, a3))
QVR1_PASS("DrawInit", _Z8DrawInitjj, void, (uint32_t a0, uint32_t a1), (a0, a1))
QVR1_PASS("MatrixStackInit", _Z15MatrixStackInitv, void, (), ())
QVR1_PASS("MatrixIdentity", _Z14MatrixIdentityj, void, (uint32_t a0), (a0))
QVR1_PASS("DrawSetFogEnable", _Z16DrawSetFogEnablej, void, (uint32_t a0), (a0))
QVR1_PASS("ViewSetProjection", _Z17ViewSetProjectionjff, void, (uint32_t a0, float a1, float a2), (a0, a1, a2))
QVR1_PASS("ViewSetMatrix", _Z13ViewSetMatrixj, void, (uint32_t a0), (a0))
QVR1_PASS("ViewSetViewport", _Z15ViewSetViewportjj, void, (uint32_t a0, uint32_t a1), (a0, a1))
QVR1_PASS("LightSelectMode", _Z15LightSelectModej, void, (uint32_t a0), (a0))
QVR1_PASS("DrawSetGlobalColor", _Z18DrawSetGlobalColorffff, void, (float a0, float a1, float a2, float a3), (a0, a1, a2, a3))
QVR1_STUB("MediaServerSetParams", _Z20MediaServerSetParamsj, void, (uint32_t), void())
QVR1_PASS("SceneLightPoolInit", _Z18SceneLightPoolInitv, void, (), ())
QVR1_PASS("TaskSystemInit", _Z14TaskSystemInitii, void, (int32_t a0, int32_t a1), (a0, a1))
QVR1_PASS("FlowInit", _Z8FlowInitij, void, (int32_t a0, uint32_t a1), (a0, a1))

// The real GameSystemsStart, for the start-up test (the wrapped one stands in for it under GameMain).
extern "C" void __real__Z16GameSystemsStartij(int32_t argc, uint32_t argv);

// A renderer that reports a 1280 x 720 display.
int32_t FwTestDisplayWidth(uint32_t) { return 1280; }
int32_t FwTestDisplayHeight(uint32_t) { return 720; }
REX_FUNC(FwTestDisplayWidth);
REX_FUNC(FwTestDisplayHeight);
// The renderer's pair setting, which the start-up hands (0, 0).
void FwTestSetPair(uint32_t, int32_t, int32_t) {}
REX_FUNC(FwTestSetPair);

namespace {

using Steps = std::vector<std::string>;

const Steps kStartUp = {"LoaderSetCompressedMode", "MemGlobalHeapCreate", "SystemObjectClear", "SystemObjectMakeShared",
                        "SystemInit", "SystemWorkCreate", "ResourcePackBind", "GameSystemsStart", "MainPlatformCall",
                        "PeriodicInit"};
const Steps kFrameHead = {"NotifyListenerPoll", "StubReturnZero"};
const Steps kFrame = {"SystemUpdate", "RenderUpdateScreenOffset", "StreamChannelsUpdate", "StubNoOp", "DebugTextClear",
                      "SaveStep", "PortUpdate", "PadUpdate", "DrawFrameReset", "TaskRunAll", "PeriodicUpdate",
                      "SoundDriverTick", "RandomBits", "MediaServerExec", "StubNoOp", "LoaderService", "StubNoOp",
                      "StubNoOp", "ScreenMessageFrame", "SystemPresent"};
const Steps kTeardown = {"FrontFxTerm", "SystemShutdown", "SystemWorkRelease", "SystemGlobalClear",
                         "StreamChannelsShutdown", "LoaderShutdown", "MemGlobalHeapShutdown"};
const Steps kSystemsStart = {
    "DrawConfigInit", "PoolCreate", "RenderSetPlatformPair", "LoaderInit", "StreamChannelsInit", "StubNoOp",
    "SaveInit", "PortInit", "PadInit", "StubNoOp", "StubNoOp", "StubNoOp", "StubNoOp", "StubNoOp",
    "SysVirtualAlloc", "DrawInit", "MatrixStackInit", "MatrixIdentity", "DrawSetFogEnable", "ViewSetProjection",
    "ViewSetMatrix", "ViewSetViewport", "LightSelectMode", "DrawSetGlobalColor", "MediaServerSetParams",
    "SceneLightPoolInit", "TaskSystemInit", "FlowInit", "StubNoOp"};

// One step of the game's shift register, for the expected seeds.
uint32_t ShiftRegisterStep(uint32_t seed) { return (seed << 1) | (((seed >> 31) ^ (seed >> 4)) & 1); }

class GameMainTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    State() = {};
    work_ = sdk::crt::malloc(kSystemWorkSize);
    MemHeapConstruct(gGlobalHeap.address());  // the global initialisers' part, before main
  }
  void TearDown() override {
    sdk::crt::free(work_);
    GuestTest::TearDown();
  }

  // GameMain with the exit query answering 1 after `frames` frames.
  int32_t RunGameMain(int frames) {
    State().frames_to_run = frames;
    return GameMain(0, 0);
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

  uint32_t work_ = 0;
};

TEST_F(GameMainTest, StartUpFramesAndTeardownRunTheirStepsInOrder) {
  for (int frames : {0, 1, 3}) {
    State() = {};
    MemHeapConstruct(gGlobalHeap.address());
    *gSystemWork = work_;
    EXPECT_EQ(RunGameMain(frames), 0);
    EXPECT_EQ(State().calls, Expected(frames)) << frames << " frames";
    EXPECT_EQ(*gFrameReady, 1);
    EXPECT_EQ(*gLoaderCompressedMode, 1);
    EXPECT_EQ(*gFlowPlatformCalled, 1u);
  }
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

TEST_F(GameMainTest, ScreenViewParametersAreWrittenOnceAfterTheSystemsStart) {
  State().change_frame_settings_in_tasks = true;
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

TEST_F(GameMainTest, FrameSyncClearsAPendingRequestWithoutWaiting) {
  for (uint8_t pending : {0, 1}) {
    *gFrameReady = 0;
    *gFramePending = pending;
    FrameSync();
    EXPECT_EQ(*gFrameReady, 1);
    EXPECT_EQ(*gFramePending, 0);
  }
}

class GameSystemsTest : public GameMainTest {
 protected:
  void SetUp() override {
    GameMainTest::SetUp();
    renderer_ = sdk::crt::malloc(8 + 4 * kRenderSlotCount);
    const uint32_t table = renderer_ + 8;
    rex::Store<uint32_t>(renderer_, table);
    rex::Store<uint32_t>(table + kRenderSlotGetDisplayWidth * 4, rex::GuestAddressOfFunction<FwTestDisplayWidth>());
    rex::Store<uint32_t>(table + kRenderSlotGetDisplayHeight * 4, rex::GuestAddressOfFunction<FwTestDisplayHeight>());
    rex::Store<uint32_t>(table + kRenderSlotSetFinalPassArgs * 4, rex::GuestAddressOfFunction<FwTestSetPair>());
    gSystem->renderer.object = renderer_;
    *gSystemWork = work_;
    // GameMain creates the system heap before the systems start; here the fixture does.
    heap_ = sdk::crt::malloc(kSystemHeapBytes);
    MemGlobalHeapCreate(heap_, kSystemHeapBytes, 0);
    State().calls.clear();
  }
  void TearDown() override {
    LoaderShutdown();
    sdk::crt::free(heap_);
    sdk::crt::free(renderer_);
    GameMainTest::TearDown();
  }
  static constexpr uint32_t kSystemHeapBytes = 1 << 20;
  uint32_t renderer_ = 0;
  uint32_t heap_ = 0;
};

TEST_F(GameSystemsTest, StartUpRunsEverySystemInOrderAndEndsWithTheFlowTask) {
  __real__Z16GameSystemsStartij(0, 0);
  EXPECT_EQ(State().calls, kSystemsStart);
  EXPECT_EQ(State().scratch_arguments, (std::vector<uint32_t>{0, kDrawScratchBytes, 0x20001000, 4}));
  EXPECT_EQ(gDrawScratch->start, kScratchBlock);
  EXPECT_EQ(*gFrameReady, 0);
  EXPECT_EQ(gTaskList->live_count, 1u) << "only the flow task";
  EXPECT_EQ(gTaskList->record_count, 256u);
  const auto hook = [](uint32_t slot) { return static_cast<uint32_t>(gDrawHookTable->hooks[slot]); };
  EXPECT_EQ(hook(3), rex::GuestAddressOfFunction<DrawHookDefault>());
  EXPECT_EQ(hook(4), rex::GuestAddressOfFunction<SceneHookSave>());
  EXPECT_EQ(hook(5), rex::GuestAddressOfFunction<SceneHookRestore>());
  EXPECT_EQ(hook(6), rex::GuestAddressOfFunction<SceneHookCopyOut>());
  EXPECT_EQ(hook(7), rex::GuestAddressOfFunction<SceneHookCopyIn>());
  EXPECT_EQ(rex::Load<uint32_t>(work_ + kWorkDataRootWord), 1u);
  EXPECT_EQ(rex::ReadGuestString(work_ + kWorkDataRoot, 16), "game:");
}

TEST_F(GameSystemsTest, DrawConfigurationCarriesTheDisplaySize) {
  __real__Z16GameSystemsStartij(0, 0);
  ASSERT_EQ(State().draw_config.size(), 42u);
  const auto u16 = [](size_t offset) {
    return static_cast<uint16_t>(State().draw_config[offset] << 8 | State().draw_config[offset + 1]);
  };
  const auto u32 = [&](size_t offset) { return static_cast<uint32_t>(u16(offset)) << 16 | u16(offset + 2); };
  const std::vector<uint8_t> head(State().draw_config.begin(), State().draw_config.begin() + 6);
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
  EXPECT_EQ(State().draw_config[32], 1);
  EXPECT_EQ(u16(38), 1280);
  EXPECT_EQ(u16(40), 720);
}

}  // namespace
