// The system object's entry points over the real components and the real
// graphics device: the device set-up, the idle wait and the end of frame are
// the game's own, and what they do is read back from the stand-in device.
// The services' frame operations, the renderer's target operations (slots 49
// and 52), the listener's reads and a retired resource are reached through
// copies of their operation tables whose slots record each call.
#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/startup/system_entry.h"
#include "game/platform/system/notify_listener.h"
#include "game/platform/system/object_tables.h"
#include "game/platform/system/system_object.h"
#include "game/platform/users/achievement_service.h"
#include "game/platform/users/user_context_service.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_presentation.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/platform/device_fixture.h"

namespace {

namespace gpu = sdk::gpu;

// One step seen: an operation called through a recording table, with its
// arguments, or an effect on the device or on gSystem found since the step before.
struct Step {
  std::string name;
  std::vector<uint32_t> args = {};

  bool operator==(const Step&) const = default;
};

void PrintTo(const Step& step, std::ostream* out) {
  *out << step.name;
  for (uint32_t arg : step.args) *out << " 0x" << std::hex << arg << std::dec;
}

// What the system object's calls did, in order. Before each recorded call and
// when read, the effects since the last look are added: the device's idle
// waits ("gpu idle"), clears ("gpu clear", with the clear flags) and presents
// ("gpu present"), and a new value of gSystem's flag ("system flag"). The
// renderer's own draws, resolves and tiling are left to its own tests.
class Timeline {
 public:
  // An empty record, watching the device from its present state.
  void Start(uint32_t device) {
    steps_.clear();
    device_ = device;
    presents_seen_ = rex::GuestPtr<gpu::GpuDevice>(device)->presents;
    commands_seen_ = gpu::GpuFrameCommands(device).size();
    flag_seen_ = gSystem->flag;
  }
  void Stop() { device_ = 0; }

  void Record(std::string name, std::vector<uint32_t> args = {}) {
    AddEffects();
    steps_.push_back({std::move(name), std::move(args)});
  }
  const std::vector<Step>& Steps() {
    AddEffects();
    return steps_;
  }

 private:
  void AddEffects() {
    if (device_ == 0) return;
    const uint32_t presents = rex::GuestPtr<gpu::GpuDevice>(device_)->presents;
    if (presents != presents_seen_) {
      // The rest of the frame went with its present; the device's record starts again.
      AddCommands(gpu::GpuLastPresentedCommands(device_));
      presents_seen_ = presents;
      commands_seen_ = 0;
    }
    AddCommands(gpu::GpuFrameCommands(device_));
    if (gSystem->flag != flag_seen_) {
      flag_seen_ = gSystem->flag;
      steps_.push_back({"system flag", {flag_seen_}});
    }
  }
  void AddCommands(const std::vector<gpu::GpuCommand>& commands) {
    using Kind = gpu::GpuCommand::Kind;
    for (size_t k = commands_seen_; k < commands.size(); ++k) {
      if (commands[k].kind == Kind::kIdle) steps_.push_back({"gpu idle"});
      if (commands[k].kind == Kind::kClear) steps_.push_back({"gpu clear", {commands[k].flags}});
      if (commands[k].kind == Kind::kPresent) steps_.push_back({"gpu present"});
    }
    commands_seen_ = commands.size();
  }

  std::vector<Step> steps_;
  uint32_t device_ = 0;
  uint32_t presents_seen_ = 0;
  size_t commands_seen_ = 0;
  uint8_t flag_seen_ = 0;
};

Timeline g_timeline;

uint32_t RealRendererOperation(uint32_t slot) {
  return rex::GuestPtr<rex::OperationTable<kRenderSlotCount>>(RendererTable())->slots[slot];
}

}  // namespace

// The renderer's target operations and the listener's reads: recorded, then the real ones.
uint32_t RecordedGetDepthTarget(uint32_t renderer) {
  g_timeline.Record("depth target", {renderer});
  return rex::GuestCall<uint32_t>(RealRendererOperation(kRenderSlotGetDepthTarget), renderer);
}
void RecordedSetTarget(uint32_t renderer, uint32_t colour, uint32_t depth, uint32_t flags) {
  g_timeline.Record("set target", {renderer, colour, depth, flags});
  rex::GuestCall(RealRendererOperation(kRenderSlotSetTarget), renderer, colour, depth, flags);
}
uint32_t RecordedListenerLastId(uint32_t listener) {
  g_timeline.Record("notification id");
  return NotifyListenerLastId(listener);
}
uint32_t RecordedListenerLastParam(uint32_t listener) {
  g_timeline.Record("notification parameter");
  return NotifyListenerLastParam(listener);
}
REX_FUNC(RecordedGetDepthTarget);
REX_FUNC(RecordedSetTarget);
REX_FUNC(RecordedListenerLastId);
REX_FUNC(RecordedListenerLastParam);
REX_GLOBAL(rex::OperationTable<kRenderSlotCount>, gTestRendererTable);
REX_GLOBAL(rex::OperationTable<4>, gTestListenerTable);

// The services: their frame and shutdown operations only record their calls.
void AchievementFrame(uint32_t) { g_timeline.Record("achievement frame"); }
void AchievementShutdown(uint32_t) { g_timeline.Record("achievement shutdown"); }
void UserContextFrameUpdate(uint32_t) { g_timeline.Record("user context update"); }
void UserContextFrameRefresh(uint32_t) { g_timeline.Record("user context refresh"); }
void UserContextShutdown(uint32_t) { g_timeline.Record("user context shutdown"); }
void AuxShutdown(uint32_t) { g_timeline.Record("aux shutdown"); }
REX_FUNC(AchievementFrame);
REX_FUNC(AchievementShutdown);
REX_FUNC(UserContextFrameUpdate);
REX_FUNC(UserContextFrameRefresh);
REX_FUNC(UserContextShutdown);
REX_FUNC(AuxShutdown);
REX_GLOBAL(rex::OperationTable<11>, gTestAchievementTable);
REX_GLOBAL(rex::OperationTable<9>, gTestUserContextTable);
REX_GLOBAL(rex::OperationTable<3>, gTestAuxTable);

// Points an object at a copy of its own table in which the given slots are replaced.
template <size_t kSlots>
void RecordOperations(uint32_t object, rex::GuestGlobal<rex::OperationTable<kSlots>>& table,
                      std::initializer_list<std::pair<uint32_t, uint32_t>> recorded) {
  const auto* real = rex::GuestPtr<rex::OperationTable<kSlots>>(rex::Load<uint32_t>(object));
  for (size_t slot = 0; slot < kSlots; ++slot) table->slots[slot] = real->slots[slot];
  for (const auto& [slot, function] : recorded) table->slots[slot] = function;
  rex::Store<uint32_t>(object, table.address());
}

// A render resource waiting in the registry's retire queue; its release (slot 2) is recorded.
void RetiredResourceRelease(uint32_t resource, uint32_t renderer) { g_timeline.Record("retire", {resource, renderer}); }
REX_FUNC(RetiredResourceRelease);
REX_GLOBAL(rex::OperationTable<3>, gRetiredResourceTable);

namespace {

using qvr1::testing::RenderDeviceTest;

// The main function's system object over a global heap, with the display flags
// of a small standard-definition picture for the device set-up.
class SystemEntryTest : public RenderDeviceTest {
 protected:
  void SetUp() override {
    RenderDeviceTest::SetUp();
    FLAGS_resolution_storage_() = "640x480";
    blocks_ = gGlobalHeap->allocation_count;
    // The main function's object: the seven references only, cleared.
    system_ = MemAlloc(kSystemComponentCount * sizeof(SharedRef));
    SystemObjectClear(system_);
  }
  void TearDown() override {
    g_timeline.Stop();
    SystemObjectRelease(system_);
    SystemObjectRelease(gSystem.address());
    MemHeapFree(system_);
    RenderDeviceTest::TearDown();
  }

  uint32_t Component(uint32_t system, uint32_t field) {
    return rex::GuestPtr<SharedRef>(SystemComponentRef(system, field))->object;
  }
  uint32_t Uses(uint32_t system, uint32_t field) {
    return SharedUseCount(rex::GuestPtr<SharedRef>(SystemComponentRef(system, field))->control);
  }
  uint32_t TableOf(uint32_t field) { return rex::Load<uint32_t>(Component(system_, field)); }
  uint32_t renderer() { return Component(system_, kSystemRenderer); }
  Renderer& renderer_record() { return *rex::GuestPtr<Renderer>(renderer()); }
  NotifyListener& listener() { return *rex::GuestPtr<NotifyListener>(Component(system_, kSystemListener)); }
  // The surface of a render target the renderer holds.
  uint32_t TargetSurface(const SharedRef& ref) { return rex::GuestPtr<RenderTexture>(ref.object)->surface; }
  // Queues a render resource for the next retire pass, held only by the registry.
  uint32_t QueueRetiredResource() {
    rex::WriteOperationSlots(gRetiredResourceTable->slots, {rex::Operation<&PlatformObjectDelete>(0),
                                                            rex::Operation<&RetiredResourceRelease>(kResourceRelease)});
    const uint32_t resource = MemAlloc(4);
    rex::Store<uint32_t>(resource, gRetiredResourceTable.address());
    rex::GuestLocal<SharedRef> ref;
    PlatformShare(ref.address(), resource);
    StdSharedVectorPushBack(SharedRegistryVector(Component(system_, kSystemRegistry), kRegistryRetiredResources),
                            ref.address());
    StdSharedRelease(ref->control);
    return resource;
  }

  // SystemInit, then the services' frame and shutdown operations, the
  // renderer's slots 49 and 52 and the listener's reads record their calls.
  void InitRecording() {
    SystemInit(system_);
    RecordOperations(renderer(), gTestRendererTable,
                     {{kRenderSlotGetDepthTarget, rex::GuestAddressOfFunction<&RecordedGetDepthTarget>()},
                      {kRenderSlotSetTarget, rex::GuestAddressOfFunction<&RecordedSetTarget>()}});
    RecordOperations(Component(system_, kSystemListener), gTestListenerTable,
                     {{kNotifyListenerLastId, rex::GuestAddressOfFunction<&RecordedListenerLastId>()},
                      {kNotifyListenerLastParam, rex::GuestAddressOfFunction<&RecordedListenerLastParam>()}});
    RecordOperations(Component(system_, kSystemAchievements), gTestAchievementTable,
                     {{kAchievementUpdate, rex::GuestAddressOfFunction<&AchievementFrame>()},
                      {kAchievementShutdown, rex::GuestAddressOfFunction<&AchievementShutdown>()}});
    RecordOperations(Component(system_, kSystemUserContext), gTestUserContextTable,
                     {{kUserContextUpdate, rex::GuestAddressOfFunction<&UserContextFrameUpdate>()},
                      {kUserContextRefresh, rex::GuestAddressOfFunction<&UserContextFrameRefresh>()},
                      {kUserContextStop, rex::GuestAddressOfFunction<&UserContextShutdown>()}});
    RecordOperations(Component(system_, kSystemAuxComponent), gTestAuxTable,
                     {{kAuxComponentShutdown, rex::GuestAddressOfFunction<&AuxShutdown>()}});
  }

  uint32_t blocks_ = 0;
  uint32_t system_ = 0;
};

TEST_F(SystemEntryTest, InitBuildsTheSevenComponentsInOrderAndSharesThemWithTheGlobalObject) {
  gSystem->flag = 1;
  EXPECT_EQ(SystemInit(system_), 1u);

  // The renderer's graphics device is set up at anti-aliasing mode 3 for the video mode.
  const Renderer& r = renderer_record();
  EXPECT_EQ(TableOf(kSystemRenderer), RendererTable());
  EXPECT_EQ(r.aa_mode, 3u);
  EXPECT_EQ(r.device_ready, 1u);
  ASSERT_NE(r.device, 0u);
  EXPECT_EQ(rex::GuestPtr<gpu::GpuDevice>(r.device)->back_buffer, r.back_buffer);
  EXPECT_EQ(rex::GuestPtr<gpu::GpuSurface>(r.back_buffer)->width, 640u);
  EXPECT_NE(r.frame_color_target[0].object, 0u);
  EXPECT_NE(r.frame_color_target[1].object, 0u);
  EXPECT_NE(r.depth_target.object, 0u);

  const auto* builder = rex::GuestPtr<VertexBuilder>(Component(system_, kSystemVertexBuilder));
  EXPECT_EQ(rex::GuestVirtualFunction(Component(system_, kSystemVertexBuilder), kBuilderBegin.index),
            rex::GuestAddressOfFunction<&VertexBuilderBegin>());
  EXPECT_EQ(builder->renderer.object, renderer());
  const auto* registry = rex::GuestPtr<SharedRegistry>(Component(system_, kSystemRegistry));
  EXPECT_EQ(registry->vectors[kRegistryLiveRecords].heap, MemGlobalHeap());
  EXPECT_EQ(rex::GuestVirtualFunction(Component(system_, kSystemAchievements), kAchievementStart),
            rex::GuestAddressOfFunction<&AchievementServiceStart>());
  EXPECT_EQ(rex::GuestVirtualFunction(Component(system_, kSystemAuxComponent), 0),
            rex::GuestAddressOfFunction<&SystemAuxComponentDelete>());
  EXPECT_NE(listener().handle, kNoListener);
  const auto* user_context = rex::GuestPtr<UserContextService>(Component(system_, kSystemUserContext));
  EXPECT_EQ(user_context->table, TableOf(kSystemUserContext));
  EXPECT_EQ(rex::GuestVirtualFunction(Component(system_, kSystemUserContext), kUserContextStart),
            rex::GuestAddressOfFunction<&UserContextServiceStart>());
  EXPECT_EQ(user_context->buffer_attributes, kUserContextBufferAttributes) << "started";

  EXPECT_EQ(gSystem->flag, 0u);
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) {
    EXPECT_EQ(Component(gSystem.address(), k), Component(system_, k)) << k;
    // The renderer has a third use: the vertex builder's.
    EXPECT_EQ(Uses(system_, k), k == kSystemRenderer ? 3u : 2u) << k;
  }
}

TEST_F(SystemEntryTest, ReleasingTheMainObjectLeavesTheComponentsToTheGlobalObject) {
  const uint32_t objects_before = gpu::GpuLiveObjectCount();
  SystemInit(system_);
  uint32_t tables[kSystemComponentCount];
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) tables[k] = TableOf(k);

  SystemObjectRelease(system_);
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) {
    EXPECT_EQ(Uses(gSystem.address(), k), k == kSystemRenderer ? 2u : 1u) << k;
    EXPECT_EQ(rex::Load<uint32_t>(Component(gSystem.address(), k)), tables[k]) << k;  // not destroyed
  }

  // The last references dispose of every component, the registry and the renderer's device included.
  SystemObjectRelease(gSystem.address());
  EXPECT_EQ(gGlobalHeap->allocation_count, blocks_ + 1);  // only the main object's block is left
  EXPECT_EQ(gpu::GpuLiveObjectCount(), objects_before);
}

TEST_F(SystemEntryTest, UpdateWaitsRetiresBindsClearsFollowsTheNotificationThenRunsTheServices) {
  InitRecording();
  const uint32_t resource = QueueRetiredResource();
  const Renderer& r = renderer_record();
  const uint32_t colour = TargetSurface(r.frame_color_target[r.frame_index & 1]);
  const uint32_t depth = TargetSurface(r.depth_target);
  ASSERT_NE(SurfacePixel(colour, 639, 479), kFrameClearColour);
  ASSERT_NE(SurfacePixel(depth, 639, 479), 0xFFFFFF00u);
  gSystem->flag = 0;
  listener().last_id = kNotifySystemInterface;
  listener().last_parameter = 1;
  g_timeline.Start(r.device);

  SystemUpdate(system_);
  EXPECT_EQ(g_timeline.Steps(),
            (std::vector<Step>{{"gpu idle"},
                               {"retire", {resource, renderer()}},
                               {"depth target", {renderer()}},
                               {"set target",
                                {renderer(), RenderFrameSlot(renderer()),
                                 renderer() + static_cast<uint32_t>(offsetof(Renderer, depth_target)), 0}},
                               {"gpu clear", {kFrameClearFlags}},
                               {"notification id"},
                               {"notification parameter"},
                               {"system flag", {1}},
                               {"achievement frame"},
                               {"user context update"}}));
  // The frame's targets were bound and cleared on their pixels: opaque black, depth 1.0 above stencil 0.
  const auto& device = *rex::GuestPtr<gpu::GpuDevice>(r.device);
  EXPECT_EQ(device.render_targets[0], colour);
  EXPECT_EQ(device.depth_stencil, depth);
  for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{639u, 479u}}) {
    EXPECT_EQ(SurfacePixel(colour, x, y), kFrameClearColour) << x << "," << y;
    EXPECT_EQ(SurfacePixel(depth, x, y), 0xFFFFFF00u) << x << "," << y;
  }
}

TEST_F(SystemEntryTest, OnlyTheSystemInterfaceNotificationMovesTheGlobalFlag) {
  SystemInit(system_);
  struct Case {
    uint8_t flag_before;
    uint32_t id;
    uint32_t parameter;
    uint8_t flag_after;
  };
  const Case cases[] = {
      {1, 0, 0, 1},   // no notification this frame
      {1, 9, 0, 0},   // the system interface closed
      {0, 9, 1, 1},   // opened
      {0, 9, 7, 1},   // any non-zero parameter means open
      {0, 10, 1, 0},  // another notification
  };
  for (const Case& c : cases) {
    gSystem->flag = c.flag_before;
    listener().last_id = c.id;
    listener().last_parameter = c.parameter;
    SystemUpdate(system_);
    EXPECT_EQ(gSystem->flag, c.flag_after) << "id " << c.id << " parameter " << c.parameter;
  }
}

TEST_F(SystemEntryTest, PresentAndShutdownCallTheirOperationsInOrder) {
  InitRecording();
  SystemUpdate(system_);  // the frame loop's start of frame
  const Renderer& r = renderer_record();
  const uint32_t frame_texture = rex::GuestPtr<RenderTexture>(r.frame_color_target[0].object)->texture;
  ASSERT_EQ(r.frame_index, 0u);
  g_timeline.Start(r.device);

  // Both are called the way the frame loop calls them: by guest address.
  rex::GuestCall(rex::GuestAddressOfFunction<&SystemPresent>(), system_);
  rex::GuestCall(rex::GuestAddressOfFunction<&SystemShutdown>(), system_);
  EXPECT_EQ(g_timeline.Steps(), (std::vector<Step>{{"user context refresh"},
                                                   {"gpu present"},
                                                   {"aux shutdown"},
                                                   {"achievement shutdown"},
                                                   {"user context shutdown"}}));
  // The renderer's end of frame: the cleared frame went through its texture, and the frame flipped.
  EXPECT_EQ(TexturePixel(frame_texture, 320, 240), kFrameClearColour);
  EXPECT_EQ(r.frame_index, 1u);
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) EXPECT_NE(Component(system_, k), 0u) << k;
  EXPECT_EQ(rex::GuestCall<uint32_t>(rex::GuestAddressOfFunction<&StubReturnZero>()), 0u);
}

TEST_F(SystemEntryTest, AComponentWithoutMemoryStopsWithItsName) {
  EXPECT_DEATH(
      {
        while (MemAlloc(0x1000) != 0) {
        }
        while (MemAlloc(16) != 0) {
        }
        SystemInit(system_);
      },
      "no memory for the system object's renderer");
}

}  // namespace
