// The system object's entry points over the real components, with recording
// stand-ins for the graphics device set-up, the end of frame, the GPU's idle
// wait and the services' frame operations.
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/platform/device/render_device.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/system/notify_listener.h"
#include "game/platform/system/object_tables.h"
#include "game/platform/system/shared_registry.h"
#include "game/platform/system/system_entry.h"
#include "game/platform/system/system_object.h"
#include "game/platform/users/achievement_service.h"
#include "game/platform/users/user_context_service.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_presentation.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/platform/platform_fixture.h"

namespace {

struct Call {
  std::string name;
  std::vector<uint32_t> args;
  size_t clears;  // clears the device had done when the call came

  bool operator==(const Call&) const = default;
};

std::vector<Call> g_calls;
uint32_t g_device = 0;
uint32_t g_colour_surface = 0;
uint32_t g_depth_surface = 0;

// The first record, made by RenderDeviceInit, comes while g_device is still 0 and is expected to
// count no clears.
size_t ClearCount() {
  size_t clears = 0;
  for (const auto& command : sdk::gpu::GpuFrameCommands(g_device)) {
    clears += command.kind == sdk::gpu::GpuCommand::Kind::kClear ? 1 : 0;
  }
  return clears;
}

void Record(std::string name, std::vector<uint32_t> args = {}) {
  g_calls.push_back({std::move(name), std::move(args), ClearCount()});
}

}  // namespace

// The renderer's target operations: slot 49 is the real one, recorded; slot 52
// binds two small surfaces so that the frame's clear writes real pixels.
uint32_t TestGetDepthTarget(uint32_t renderer) {
  Record("depth target", {renderer});
  return renderer + offsetof(Renderer, depth_target);
}
void TestSetTarget(uint32_t renderer, uint32_t colour, uint32_t depth, uint32_t flags) {
  Record("set target", {renderer, colour, depth, flags});
  // The colour and depth arguments are recorded but not used for the binding, so the surfaces
  // cleared are the ones the fixture can read back.
  sdk::gpu::GpuSetRenderTarget(g_device, 0, g_colour_surface);
  sdk::gpu::GpuSetDepthStencil(g_device, g_depth_surface);
}
REX_FUNC(TestGetDepthTarget);
REX_FUNC(TestSetTarget);
REX_GLOBAL(rex::OperationTable<kRenderSlotCount>, gTestRendererTable);

// Stands in for the device set-up that SystemInit runs on the new renderer. It creates a small
// device, stores it in the renderer and swaps the renderer's table for one with the two target
// operations replaced. Returns 0 when the device cannot be made, before g_device or the table is
// changed, and 1 otherwise.
uint32_t RenderDeviceInit(uint32_t renderer, uint32_t value) {
  Record("device init", {renderer, value});
  Renderer* r = rex::GuestPtr<Renderer>(renderer);
  // A device of the renderer's own, which the renderer's deletion releases.
  rex::GuestLocal<rex::be<uint32_t>[3]> params;
  (*params)[0] = 4;
  (*params)[1] = 4;
  (*params)[2] = sdk::gpu::kFormatArgb8;
  if (sdk::gpu::GpuDeviceInitHelper(0, 1, 0, 1, params.address(), renderer + offsetof(Renderer, device)) < 0) return 0;
  g_device = r->device;
  const auto* real = rex::GuestPtr<rex::OperationTable<kRenderSlotCount>>(RendererTable());
  for (uint32_t slot = 0; slot < kRenderSlotCount; ++slot) gTestRendererTable->slots[slot] = real->slots[slot];
  rex::WriteOperationSlots(gTestRendererTable->slots, {rex::Operation<&TestGetDepthTarget>(kRenderSlotGetDepthTarget),
                                                       rex::Operation<&TestSetTarget>(kRenderSlotSetTarget)});
  r->table = gTestRendererTable.address();
  return 1;
}
void RenderEndFrame(uint32_t renderer) { Record("end frame", {renderer}); }
void sdk::gpu::GpuBlockUntilIdle(uint32_t device) { Record("gpu idle", {device}); }

// The services: operation tables whose used slots record their calls.
void AchievementFrame(uint32_t) { Record("achievement frame"); }
void AchievementShutdown(uint32_t) { Record("achievement shutdown"); }
void UserContextFrameUpdate(uint32_t) { Record("user context update"); }
void UserContextFrameRefresh(uint32_t) { Record("user context refresh"); }
void UserContextShutdown(uint32_t) { Record("user context shutdown"); }
void AuxShutdown(uint32_t) { Record("aux shutdown"); }
REX_FUNC(AchievementFrame);
REX_FUNC(AchievementShutdown);
REX_FUNC(UserContextFrameUpdate);
REX_FUNC(UserContextFrameRefresh);
REX_FUNC(UserContextShutdown);
REX_FUNC(AuxShutdown);
REX_GLOBAL(rex::OperationTable<11>, gTestAchievementTable);
REX_GLOBAL(rex::OperationTable<9>, gTestUserContextTable);
REX_GLOBAL(rex::OperationTable<3>, gTestAuxTable);

// Points a service at a copy of its own table whose frame operations record their calls.
template <size_t kSlots>
void RecordServiceCalls(uint32_t service, rex::GuestGlobal<rex::OperationTable<kSlots>>& table,
                        rex::OperationSlots recorded) {
  // A service's first word is the guest address of its table. The object is pointed at the copy
  // last, once the slots are filled, and slots not named in recorded keep the real operations.
  const auto* real = rex::GuestPtr<rex::OperationTable<kSlots>>(rex::Load<uint32_t>(service));
  for (size_t slot = 0; slot < kSlots; ++slot) table->slots[slot] = real->slots[slot];
  rex::WriteOperationSlots(table->slots, recorded);
  rex::Store<uint32_t>(service, table.address());
}

// A render resource waiting in the registry's retire queue; its release (slot 2) is recorded.
void RetiredResourceRelease(uint32_t resource, uint32_t renderer) { Record("retire", {resource, renderer}); }
REX_FUNC(RetiredResourceRelease);
REX_GLOBAL(rex::OperationTable<3>, gRetiredResourceTable);

namespace {

using qvr1::testing::PlatformTest;

class SystemEntryTest : public PlatformTest {
 protected:
  // The surfaces are made before blocks_ is read and the main object's block after it, so a test
  // that disposes of the components ends at blocks_ + 1. That block has no room for the flag, so
  // the tests set and read the flag in gSystem.
  void SetUp() override {
    PlatformTest::SetUp();
    g_calls.clear();
    g_device = 0;  // made by the renderer's device set-up
    g_colour_surface = sdk::gpu::GpuCreatePhysicalResource(4, 4, sdk::gpu::kFormatArgb8, 0, 0);
    g_depth_surface = sdk::gpu::GpuCreatePhysicalResource(4, 4, sdk::gpu::kDepthFormat24S8, 0, 0);
    blocks_ = gGlobalHeap->allocation_count;
    // The main function's object: the seven references only, cleared.
    system_ = MemAlloc(kSystemComponentCount * sizeof(SharedRef));
    SystemObjectClear(system_);
  }
  // Components live until both the main and the global object let go, so both are released here. A
  // test may have released either already, since releasing a cleared object does nothing. The base
  // class goes last because the steps before it still use the heap.
  void TearDown() override {
    SystemObjectRelease(system_);
    SystemObjectRelease(gSystem.address());
    MemHeapFree(system_);
    sdk::gpu::GpuRelease(g_colour_surface);
    sdk::gpu::GpuRelease(g_depth_surface);
    PlatformTest::TearDown();
  }

  uint32_t Component(uint32_t system, uint32_t field) {
    return rex::GuestPtr<SharedRef>(SystemComponentRef(system, field))->object;
  }
  uint32_t Uses(uint32_t system, uint32_t field) {
    return SharedUseCount(rex::GuestPtr<SharedRef>(SystemComponentRef(system, field))->control);
  }
  uint32_t TableOf(uint32_t field) { return rex::Load<uint32_t>(Component(system_, field)); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Call& call : g_calls) names.push_back(call.name);
    return names;
  }
  NotifyListener& listener() { return *rex::GuestPtr<NotifyListener>(Component(system_, kSystemListener)); }
  uint32_t SurfaceWord(uint32_t surface) {
    return rex::Load<uint32_t>(rex::GuestPtr<sdk::gpu::GpuSurface>(surface)->header.data);
  }
  // Queues a render resource for the next retire pass, held only by the registry.
  uint32_t QueueRetiredResource() {
    rex::WriteOperationSlots(gRetiredResourceTable->slots, {rex::Operation<&PlatformObjectDelete>(0),
                                                            rex::Operation<&RetiredResourceRelease>(kResourceRelease)});
    const uint32_t resource = MemAlloc(4);
    rex::Store<uint32_t>(resource, gRetiredResourceTable.address());
    rex::GuestLocal<SharedRef> ref;
    PlatformShare(ref.address(), resource);
    StdSharedVectorPushBack(
        SharedRegistryVector(Component(system_, kSystemRegistry), kRegistryRetiredResources), ref.address());
    // The use count goes from 1 on sharing to 2 in the vector and back to 1 here. Without this
    // release the resource would outlive the registry's hold on it.
    StdSharedRelease(ref->control);
    return resource;
  }

  // SystemInit, then the services' frame and shutdown operations record their calls.
  void InitRecordingServices() {
    // The swap comes after SystemInit because the components do not exist before it. Their real
    // start operations have run by then, and the log still holds the device set-up entry, which
    // tests clear before looking at later calls.
    SystemInit(system_);
    RecordServiceCalls(Component(system_, kSystemAchievements), gTestAchievementTable,
                       {rex::Operation<&AchievementFrame>(kAchievementUpdate),
                        rex::Operation<&AchievementShutdown>(kAchievementShutdown)});
    RecordServiceCalls(Component(system_, kSystemUserContext), gTestUserContextTable,
                       {rex::Operation<&UserContextFrameUpdate>(kUserContextUpdate),
                        rex::Operation<&UserContextFrameRefresh>(kUserContextRefresh),
                        rex::Operation<&UserContextShutdown>(kUserContextStop)});
  }

  uint32_t blocks_ = 0;
  uint32_t system_ = 0;
};

TEST_F(SystemEntryTest, InitBuildsTheSevenComponentsInOrderAndSharesThemWithTheGlobalObject) {
  // Preset to 1 so that the zero checked below must have been written by SystemInit.
  gSystem->flag = 1;
  EXPECT_EQ(SystemInit(system_), 1u);

  const uint32_t renderer = Component(system_, kSystemRenderer);
  EXPECT_EQ((std::vector<Call>{{"device init", {renderer, 3}, 0}}), g_calls);
  EXPECT_EQ(TableOf(kSystemRenderer), gTestRendererTable.address());
  const auto* builder = rex::GuestPtr<VertexBuilder>(Component(system_, kSystemVertexBuilder));
  EXPECT_EQ(rex::GuestVirtualFunction(Component(system_, kSystemVertexBuilder), kBuilderBegin),
            rex::GuestAddressOfFunction<&VertexBuilderBegin>());
  EXPECT_EQ(builder->renderer.object, renderer);
  const auto* registry = rex::GuestPtr<SharedRegistry>(Component(system_, kSystemRegistry));
  EXPECT_EQ(registry->vectors[kRegistryLiveRecords].owner, MemGlobalHeap());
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
  SystemInit(system_);
  uint32_t tables[kSystemComponentCount];
  // Kept for comparison because destroying an object can rewrite its table word, as the listener
  // test shows for NotifyListenerDestroy.
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) tables[k] = TableOf(k);

  SystemObjectRelease(system_);
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) {
    // One use fewer than after SystemInit: 3 - 1 for the renderer, 2 - 1 for the others.
    EXPECT_EQ(Uses(gSystem.address(), k), k == kSystemRenderer ? 2u : 1u) << k;
    EXPECT_EQ(rex::Load<uint32_t>(Component(gSystem.address(), k)), tables[k]) << k;  // not destroyed
  }

  // The last references dispose of every component, the registry included.
  SystemObjectRelease(gSystem.address());
  EXPECT_EQ(gGlobalHeap->allocation_count, blocks_ + 1);  // only the main object's block is left
}

TEST_F(SystemEntryTest, UpdateWaitsRetiresBindsClearsThenRunsTheServices) {
  InitRecordingServices();
  const uint32_t renderer = Component(system_, kSystemRenderer);
  const uint32_t resource = QueueRetiredResource();
  g_calls.clear();

  SystemUpdate(system_);
  // The first four entries count 0 clears and the two services count 1, so the clear falls after
  // the target is bound and before the first service runs. The retire follows the idle wait, when
  // the GPU has finished with the resource.
  EXPECT_EQ((std::vector<Call>{{"gpu idle", {g_device}, 0},
                               {"retire", {resource, renderer}, 0},
                               {"depth target", {renderer}, 0},
                               {"set target", {renderer, RenderFrameSlot(renderer),
                                               renderer + static_cast<uint32_t>(offsetof(Renderer, depth_target)), 0},
                                0},
                               {"achievement frame", {}, 1},
                               {"user context update", {}, 1}}),
            g_calls);
  const auto& commands = sdk::gpu::GpuFrameCommands(g_device);
  // A single clear covers colour and depth together; the two surface words show that it reached
  // both.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].flags, 63u);
  EXPECT_EQ(SurfaceWord(g_colour_surface), 0xFF000000u);
  EXPECT_EQ(SurfaceWord(g_depth_surface), 0xFFFFFF00u);  // depth 1.0 above stencil 0
}

// SystemUpdate is handed the main object but changes the flag of the global one. The listener's
// fields are set directly, and the update acts on them as they stand; an empty poll before that
// would have zeroed them.
TEST_F(SystemEntryTest, OnlyTheSystemInterfaceNotificationMovesTheGlobalFlag) {
  SystemInit(system_);
  struct Case {
    uint8_t flag_before;
    uint32_t id;
    uint32_t parameter;
    uint8_t flag_after;
  };
  // The first and last rows fail if the id is ignored: parameter 0 would clear the flag and
  // parameter 1 would set it.
  const Case cases[] = {
      {1, 0, 0, 1},  // no notification this frame
      {1, 9, 0, 0},  // the system interface closed
      {0, 9, 1, 1},  // opened
      {0, 9, 7, 1},  // any non-zero parameter means open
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
  InitRecordingServices();
  rex::Store<uint32_t>(Component(system_, kSystemAuxComponent), gTestAuxTable.address());
  // Unlike the service tables this one is not a copy: just the two slots the test needs are
  // filled. Slot 0 has to be a working delete, because the release in TearDown disposes of the
  // component through it.
  rex::WriteOperationSlots(gTestAuxTable->slots, {rex::Operation<&PlatformObjectDelete>(0),
                                                  rex::Operation<&AuxShutdown>(kAuxComponentShutdown)});
  g_calls.clear();

  // Both are called the way the frame loop calls them: by guest address.
  rex::GuestCall(rex::GuestAddressOfFunction<&SystemPresent>(), system_);
  rex::GuestCall(rex::GuestAddressOfFunction<&SystemShutdown>(), system_);
  // Present makes the first two calls and shutdown the last three. Entry 1 is therefore the end
  // frame call, whose renderer argument is checked next.
  EXPECT_EQ(Names(), (std::vector<std::string>{"user context refresh", "end frame", "aux shutdown",
                                               "achievement shutdown", "user context shutdown"}));
  EXPECT_EQ(g_calls[1].args, std::vector<uint32_t>{Component(system_, kSystemRenderer)});
  // Shutdown runs the components' stop operations but keeps the references; dropping them is left
  // to SystemObjectRelease.
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) EXPECT_NE(Component(system_, k), 0u) << k;
  EXPECT_EQ(rex::GuestCall<uint32_t>(rex::GuestAddressOfFunction<&StubReturnZero>()), 0u);
}

TEST_F(SystemEntryTest, AComponentWithoutMemoryStopsWithItsName) {
  // The body runs in a child process, so the exhausted heap does not reach later tests. Large
  // blocks use up most of the heap quickly and 16-byte ones fill the remaining gaps. The renderer
  // is the first component to need memory in SystemInit, so its name is the one in the message.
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
