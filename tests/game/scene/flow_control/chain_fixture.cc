/*
 * Builds what a scene flow test runs in: a guest heap, a renderer with its resources, a frame
 * arena and a flow task that begins in the idle state. A test stores a state in that task by name
 * and calls it once a frame. Steps and draws gather in one list, in the order they happened, and
 * reading the list empties it.
 */
#include "tests/game/scene/flow_control/chain_fixture.h"

#include <algorithm>
#include <variant>

#include "game/core/tasks/task_create_named.h"
#include "game/platform/renderer/renderer.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/flow_states.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/sys/memory.h"
#include "tests/game/render/batch_fixture.h"

namespace {

constexpr uint32_t kHeapBytes = 0x400000;
constexpr uint32_t kArenaBytes = 0x4000;
constexpr float kFrameWidth = 640.0f;
constexpr float kFrameHeight = 480.0f;

// Six vertices are the two triangles of one rectangle. Each has to lie on a corner of the frame,
// with x exactly 0 or 640 and y exactly 0 or 480.
bool CoversTheFrame(const qvr1::testing::DrawnBatch& batch) {
  return batch.vertices.size() == 6 && std::ranges::all_of(batch.vertices, [](const qvr1::testing::DrawnVertex& v) {
           return (v.x == 0.0f || v.x == kFrameWidth) && (v.y == 0.0f || v.y == kFrameHeight);
         });
}

}  // namespace

namespace qvr1::testing {

void ChainTest::SetUp() {
  SceneTest::SetUp();
  noted_.emplace();
  heap_ = sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0);
  MemHeapConstruct(gGlobalHeap.address());
  MemGlobalHeapCreate(heap_, kHeapBytes, 0);
  renderer_.emplace(static_cast<uint32_t>(kFrameWidth), static_cast<uint32_t>(kFrameHeight));
  // The resources are built over a cleared system object: the scene's platform components are put back after.
  const uint32_t service = gSystem->components[0].object;
  const uint32_t user_context = gSystem->components[3].object;
  ASSERT_TRUE(resources_.Build(renderer_->renderer())) << "the render resources refused the renderer";
  gSystem->components[0].object = service;
  gSystem->components[3].object = user_context;
  Renderer& renderer = *rex::GuestPtr<Renderer>(renderer_->renderer());
  const uint32_t arena = MemAlloc(kArenaBytes);
  // The low bit of the frame index picks the arena, so only the one for the current frame gets
  // memory.
  renderer.frame_arena[renderer.frame_index & 1] = {arena, kArenaBytes, arena};
  work_ = resources_.work();  // the states draw in the work block the resources were built in
  *gSystemWork = work_;
  *gFrameWidth = kFrameWidth;
  *gFrameHeight = kFrameHeight;
  // Building the resources may leave commands behind; without this the first Heard would report
  // them as the flow's draws.
  sdk::gpu::GpuClearFrameCommands(renderer.device);
  *gFlowTask = TaskCreateNamed(rex::GuestAddressOfFunction<&FlowStateIdle>(), 0, 0, 0, 1, "flow");
  *gSceneRequest = kNoScene;
  *gScenePending = kNoScene;
  recorder_.otherwise = kSkip;
}

void ChainTest::TearDown() {
  // The order reverses SetUp: the resources go before their renderer, and the heap is freed after
  // both.
  resources_.Release();
  renderer_.reset();
  sdk::sys::SysVirtualFree(heap_, 0, 0);
  SceneTest::TearDown();
}

// Only the update function changes, so requests and signals keep the values the test gave them. A
// name that isn't found fails the test and leaves the task as it was.
void ChainTest::Enter(std::string_view state) {
  const uint32_t address = rex::FunctionTable::Instance().AddressOfName(state);
  ASSERT_NE(address, 0u) << "no state " << state;
  (*gFlowTask)->update = address;
}

std::string ChainTest::State() {
  const char* name = rex::FunctionTable::Instance().NameOf((*gFlowTask)->update);
  return name != nullptr ? name : "";
}

void ChainTest::Frame() { rex::GuestCall((*gFlowTask)->update, gFlowTask->address()); }

// Taking the commands also empties the device's list, so no draw is heard twice.
void ChainTest::NoteDraws() {
  const uint32_t device = rex::GuestPtr<Renderer>(renderer_->renderer())->device;
  for (const DrawnBatch& batch : DrawnBatches(sdk::gpu::GpuTakeFrameCommands(device))) {
    recorder_.heard.push_back({CoversTheFrame(batch) ? kFullScreenQuad : "draw", {}});
  }
}

Steps ChainTest::Heard() {
  NoteDraws();
  Steps described;
  for (const HeardStep& step : recorder_.heard) {
    // This is also true of a step with no arguments, hence the second test before the brackets are
    // added. One argument of another type leaves the bare name.
    const bool signed_only = std::ranges::all_of(
        step.arguments, [](const StepValue& value) { return std::holds_alternative<int32_t>(value); });
    std::string text = step.name;
    if (signed_only && !step.arguments.empty()) {
      text += "(";
      for (size_t i = 0; i < step.arguments.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(std::get<int32_t>(step.arguments[i]));
      }
      text += ")";
    }
    described.push_back(text);
  }
  recorder_.heard.clear();
  return described;
}

}  // namespace qvr1::testing
