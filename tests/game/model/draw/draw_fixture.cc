/*
 * Sets up a renderer for drawing tests and notes what it is asked to draw instead of drawing it.
 * SetUp builds the draw state, the part queues and a view, and swaps the renderer's indexed draw
 * for a recorder. Each draw then appends its state to a file-wide list, which TakeDrawn hands over
 * and empties. The list and the optional callback are file-wide because the recorder is reached
 * through the renderer's table and gets no fixture; SetUp clears both so that tests do not see
 * each other's parts.
 */
#include "tests/game/model/draw/draw_fixture.h"

#include <algorithm>
#include <utility>

#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/state/draw_context.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/part_queues.h"
#include "game/render/view/view_frustum.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

std::vector<qvr1::testing::DrawnPart> g_drawn;
std::function<void()> g_at_draw;

}  // namespace

// The state is copied at the moment of the draw, since the code under test may change these
// globals for the next part. The fourth argument becomes the part's id.
void ModelDrawTestDrawIndexed(uint32_t renderer, uint32_t, uint32_t, uint32_t first, uint32_t, uint32_t) {
  const DrawSwitches& switches = SystemWorkAt(*gSystemWork).switches;
  const Vec4& colour = *gDrawGlobalColor;
  const Matrix44& lights = gDrawContext->light_color_matrix;
  g_drawn.push_back({first, qvr1::testing::MatrixAt(renderer + offsetof(Renderer, world)), *gDrawFlagMask, *gFogEnable,
                     *gTaskCurData, *gTaskCurParam, *gFogColor, *gFogAuxA, *gFogAuxB, switches.light_colour_switch != 0,
                     switches.region_enable_global != 0, qvr1::testing::Floats4{colour.x, colour.y, colour.z, colour.w},
                     *gTextureScrollU, *gTextureScrollV, int32_t{gDrawContext->light_mode},
                     qvr1::testing::Floats4{lights.m[0], lights.m[1], lights.m[2], lights.m[3]}});
  if (g_at_draw) g_at_draw();
}
REX_FUNC(ModelDrawTestDrawIndexed);

namespace qvr1::testing {

void ModelDrawTest::SetUp() {
  RendererTest::SetUp();
  g_drawn.clear();
  g_at_draw = nullptr;
  SetUpMathImage();
  files_.emplace();
  file_.emplace(0x40000);

  UseAsSystemRenderer();
  RecordPartDraws(renderer_);

  work_ = *gSystemWork;
  SystemWorkAt(work_).switches.model_draw_value = -1;
  geometry_ = Zeroed(sizeof(ModelGeometry));
  // Both buffer fields point to small zeroed records rather than staying null, so they can be
  // followed.
  for (uint32_t holder_at : {offsetof(ModelGeometry, vertex_buffer), offsetof(ModelGeometry, index_buffer)}) {
    rex::Store<uint32_t>(geometry_ + holder_at, Zeroed(8));
  }

  DrawStateDataInit();
  DrawInit(Zeroed(kDrawScratchBytes), 0);
  for (int i = 0; i < 2; ++i) {
    // The capacity must match the entries allocated on the next line, or the queue would accept
    // parts beyond its block.
    gPartQueueCapacity->capacity[i] = kQueueCapacity;
    gPartQueues->queue[i].entries = Zeroed(kQueueCapacity * kPartQueueEntrySize);
  }

  *gViewMatrix = *gMatrixIdentity;
  ViewParams& view = *gViewCurrent;
  view = {};
  view.near_distance = 1.0f;
  view.far_distance = 100.0f;
  view.cull_scale_x = 1.0f;
  view.cull_scale_y = 1.0f;
  view.radius_factor = 1.0f;
  // The sides reach from -1 to 1 at distance 1, so each lies 45 degrees off the axis, 90 degrees
  // in all.
  ViewFrustumPlanesBuild(work_, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 100.0f);
}

void ModelDrawTest::UseVertexBuilder() {
  constexpr uint32_t kArenaBytes = 0x4000;
  builder_ = UseSystemVertexBuilder(kArenaBytes);
}

void ModelDrawTest::TearDown() {
  g_at_draw = nullptr;
  // Only tests that called UseVertexBuilder have one. The system's pointer is cleared first so
  // that it never refers to a deleted builder.
  if (builder_ != 0) {
    gSystem->component_1.object = 0;
    VertexBuilderDelete(builder_, 1);
    builder_ = 0;
  }
  file_.reset();
  files_.reset();
  RendererTest::TearDown();
}

std::vector<DrawnPart> ModelDrawTest::TakeDrawn() { return TakeDrawnParts(); }

std::vector<uint32_t> ModelDrawTest::TakeDrawnIds() {
  std::vector<uint32_t> ids;
  for (const DrawnPart& part : TakeDrawn()) ids.push_back(part.id);
  return ids;
}

// One slot changes in a private copy, so the original table stays as it was and the other slots
// keep working. The copy must come before the store, or it would overwrite the recorder.
void RecordPartDraws(uint32_t renderer) {
  constexpr uint32_t kTableBytes = kRenderSlotCount * 4;
  Renderer& render = *rex::GuestPtr<Renderer>(renderer);
  const uint32_t table = MemAlloc(kTableBytes);
  std::copy_n(rex::GuestPtr(render.table), kTableBytes, rex::GuestPtr(table));
  rex::Store(table + kRenderSlotDrawIndexed * 4, rex::GuestAddressOfFunction<&ModelDrawTestDrawIndexed>());
  render.table = table;
}

std::vector<DrawnPart> TakeDrawnParts() { return std::exchange(g_drawn, {}); }

void SetAtPartDraw(std::function<void()> at_draw) { g_at_draw = std::move(at_draw); }

Floats16 MatrixAt(uint32_t address) {
  Floats16 value;
  for (int i = 0; i < 16; ++i) value[i] = rex::Load<float>(address + 4u * i);
  return value;
}

void StoreMatrix(uint32_t address, const Floats16& value) {
  for (int i = 0; i < 16; ++i) rex::Store<float>(address + 4u * i, value[i]);
}

// The block is cleared explicitly, so callers need not rely on what MemAlloc leaves in it.
uint32_t ModelDrawTest::Zeroed(uint32_t size) {
  const uint32_t block = MemAlloc(size);
  std::fill_n(rex::GuestPtr(block), size, uint8_t{0});
  return block;
}

}  // namespace qvr1::testing
