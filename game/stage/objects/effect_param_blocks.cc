/*
 * Spawns, ages and draws four kinds of short-lived effects, each described by one parameter block.
 * A spawner copies the caller's block into the work area of a new task; the update then advances
 * the block's clock and the draw reads it. A, C and D compute their place, colour and size afresh
 * from the elapsed time, so their updates change nothing but the clock. B is stepped instead: each
 * update rewrites its velocity and position. A, B and D share the node table of model slot 0, so
 * each selects its mesh right before it draws.
 */
#include "game/stage/objects/effect_param_blocks.h"

#include <array>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_id_spawn.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/runtime.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kParamBillboardPass = 1;
constexpr uint32_t kParamMainPass = 0;
constexpr uint32_t kParamTrianglePass = 2;
// The mask covers bits 8 to 11; the value sets 8, 9 and 11 and forces 10 to zero.
constexpr uint32_t kParamDrawMask = 0xF00;
constexpr uint32_t kParamDrawBits = 0xB00;
constexpr int32_t kParamMeshPlain = 15;
constexpr int32_t kParamMeshOther = 18;
constexpr int32_t kParamSmallestMesh = 4;
constexpr int32_t kParamLargestMesh = 7;
constexpr int32_t kParamModeSelector = 2;
constexpr uint64_t kParamModeValue = 72;
constexpr uint32_t kParamTriangleFlags = 0x900;
constexpr uint64_t kParamTriangleState = 0x48;
constexpr int32_t kParamStageWithFloor = 4;
constexpr uint32_t kParamVariantWithFloor = 1;
constexpr int32_t kParamEffectModelSlot = 0;
constexpr uint32_t kParamBlockBytes = 96;
constexpr uint32_t kParamTemplateBytes = 64;

template <typename Block>
Block& ParamBlock(uint32_t task) {
  return *rex::GuestPtr<Block>(EffectWorkArea(task));
}

// A record of the kind with a copy of the block; 0 when the effect list is full (logged there).
uint32_t SpawnParam(uint32_t priority, uint32_t name, uint32_t draw, uint32_t update, uint32_t block, uint32_t size,
                    uint32_t passes) {
  // C is exempt because it draws its own three corners and needs no model. For the other kinds
  // this is only a report: the record is still created and ages as usual.
  if (priority != kEffectParamPriorityC && !EffectSlotExists(kParamEffectModelSlot)) {
    rex::log::Get("stage").error(
        "parameter-block effect {:#x}: the installed stage has no effect model slot; it draws "
        "nothing",
        priority);
  }
  const uint32_t task = EffectTaskCreate(priority, name, 0, draw, update);
  if (task == 0) return 0;
  // The block's layout is the work area's layout, so `size` has to be that of the type the kind's
  // draw and update pass to ParamBlock.
  sdk::crt::memcpy(EffectWorkArea(task), block, size);
  EffectRecordSetPasses(task, passes);
  return task;
}

// Advances the elapsed time and ends the record at its lifetime; nothing while time stands still.
void AgeParam(uint32_t task, rex::be<float>& elapsed, float lifetime) {
  const float step = EffectTimeStep();
  // Only a negative step means stopped time. A step of 0 goes on to the lifetime test, so a block
  // with lifetime 0 still ends.
  if (step < 0.0f) return;
  elapsed = elapsed + step;
  // Written as a negation so that a NaN in either value also ends the record instead of keeping it
  // forever. With lifetime 10 and step 1, the tenth update reaches 10 and deletes it.
  if (!(elapsed < lifetime)) EffectTaskDelete(task);
}

// a + rate x t on x, y and z.
Vec4 Moved(const Vec4& a, const Vec4& rate, float t) {
  // The w of `a` passes through untouched, which suits positions; callers that move a colour have
  // to work out its alpha themselves.
  return Vec4{a.x + rate.x * t, a.y + rate.y * t, a.z + rate.z * t, a.w};
}

// The billboards of A and D: at `position`, pulled towards the camera by the scale, facing it on all axes.
void PlaceBillboard(uint32_t position, float scale) {
  rex::GuestLocal<Vec4> offset;
  EffectIdCameraDrift(offset.address(), position, st::ImageFloat(st::kEffectIdGrowSpread) * scale);
  // This push is still open on return. The caller adds its own spin and scale, draws, and then
  // does the matching MatrixPop(1).
  MatrixPush(0);
  MatrixTranslate(position);
  MatrixTranslate(offset.address());
  rex::GuestLocal<Vec4> p;
  // Read back after both translations, so the setup gets the shifted place and not the bare
  // `position`.
  MatrixGetTranslation(p.address());
  EffectMatrixSetup(0, 0, p.address(), 7);
}

}  // namespace

void EffectSpawnParamA(uint32_t block) {
  const uint32_t task = SpawnParam(
      kEffectParamPriorityA, st::kEffectParamNameA, rex::GuestAddressOfFunction<&EffectParamDrawA>(),
      rex::GuestAddressOfFunction<&EffectParamUpdateA>(), block, sizeof(EffectParamBlockA), kParamBillboardPass);
  if (task == 0) return;
  auto& a = ParamBlock<EffectParamBlockA>(task);
  // Both fields are set in the record's copy, so whatever the caller had there is ignored and its
  // block stays as it was, unlike with B and C.
  a.elapsed = 0.0f;
  // The random start angle keeps billboards spawned in the same frame with equal spin speeds from
  // turning in step.
  a.spin_phase = static_cast<float>(sdk::crt::rand()) * st::ImageFloat(st::kEffectParamPhaseScale);
}

void EffectSpawnParamB(uint32_t block) {
  // Cleared before the copy, so the record inherits the zero. The caller's block is changed even
  // when no record can be created.
  rex::GuestPtr<EffectParamBlockB>(block)->elapsed = 0.0f;  // the caller's block too
  const uint32_t task =
      SpawnParam(kEffectParamPriorityB, st::kEffectParamNameB, rex::GuestAddressOfFunction<&EffectParamDrawB>(),
                 rex::GuestAddressOfFunction<&EffectParamUpdateB>(), block, sizeof(EffectParamBlockB), kParamMainPass);
  if (task == 0) return;
  auto& b = ParamBlock<EffectParamBlockB>(task);
  // The update changes only `velocity`; `start_velocity` keeps the caller's value. Anything the
  // caller put in `velocity` is overwritten here.
  b.velocity = b.start_velocity;
}

void EffectSpawnParamC(uint32_t block) {
  rex::GuestPtr<EffectParamBlockC>(block)->elapsed = 0.0f;  // the caller's block too
  SpawnParam(kEffectParamPriorityC, st::kEffectParamNameC, rex::GuestAddressOfFunction<&EffectParamDrawC>(),
             rex::GuestAddressOfFunction<&EffectParamUpdateC>(), block, sizeof(EffectParamBlockC), kParamTrianglePass);
}

void EffectSpawnParamD(uint32_t block) {
  const uint32_t task = SpawnParam(
      kEffectParamPriorityD, st::kEffectParamNameD, rex::GuestAddressOfFunction<&EffectParamDrawD>(),
      rex::GuestAddressOfFunction<&EffectParamUpdateD>(), block, sizeof(EffectParamBlockD), kParamBillboardPass);
  if (task == 0) return;
  ParamBlock<EffectParamBlockD>(task).elapsed = 0.0f;
}

void EffectSpawnFromPoint(uint32_t record_address) {
  const auto& point = *rex::GuestPtr<EffectPointSpawnRecord>(record_address);
  rex::GuestLocal<EffectParamBlockA> block;
  // The zero fill also decides the fields not set below: mesh_kind stays 0, which draws mesh 15.
  sdk::crt::memset(block.address(), 0, kParamBlockBytes);
  block->velocity = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  block->colour = Vec4{st::ImageFloat(st::kEffectParamPointRed), st::ImageFloat(st::kEffectParamPointGreen),
                       st::ImageFloat(st::kEffectParamPointBlue), point.alpha};
  block->colour_rate = Vec4{0.0f, 0.0f, 0.0f, point.alpha_rate};
  block->scale = point.scale;
  block->scale_rate = point.scale_rate;
  block->spin_speed = point.spin_speed;
  block->lifetime = point.lifetime;
  block->start = point.start;
  EffectSpawnParamA(block.address());
}

void EffectSpawnDefaultA(uint32_t template_block, uint32_t position) {
  rex::GuestLocal<EffectParamBlockA> block;
  sdk::crt::memset(block.address(), 0, kParamBlockBytes);
  // The 64 bytes run from `velocity` to `lifetime` and stop just short of `start` at 0x40, which
  // the next copy fills from `position`. mesh_kind keeps its zero.
  sdk::crt::memcpy(block.address(), template_block, kParamTemplateBytes);
  sdk::crt::memcpy(rex::GuestAddressOf(&block->start), position, sizeof(Vec4));
  EffectSpawnParamA(block.address());
}

void EffectSpawnStockA(uint32_t position) { EffectSpawnDefaultA(st::kEffectParamTemplateA, position); }

void EffectParamUpdateA(uint32_t task) {
  auto& a = ParamBlock<EffectParamBlockA>(task);
  AgeParam(task, a.elapsed, a.lifetime);
}

void EffectParamUpdateB(uint32_t task) {
  const float step = EffectTimeStep();
  if (step < 0.0f) return;
  auto& b = ParamBlock<EffectParamBlockB>(task);
  // The velocity changes first and the position then uses the new value. With velocity.y 3,
  // acceleration.y -2 and step 0.5, the velocity becomes 2 and this update raises y by 2.
  b.velocity = Moved(b.velocity, b.acceleration, step);
  const float old_y = b.position.y;
  // The position moves by the velocity per frame, whatever the step.
  b.position =
      Vec4{b.position.x + b.velocity.x, b.position.y + b.velocity.y, b.position.z + b.velocity.z, b.position.w};
  const bool floored =
      gEffectWork->installed.stage == kParamStageWithFloor && gEffectWork->current_index == kParamVariantWithFloor;
  const float floor = st::ImageFloat(st::kEffectParamFloor);
  // Only the update that crosses the floor downwards bounces. With a floor at 0, going from 1 to
  // -1 turns the velocity, while -1 to -3 does not. The position is not lifted back to the floor,
  // so without the `old_y` test a body still below it would be turned again on the next update.
  if (floored && b.position.y < floor && !(old_y < floor)) {
    const int32_t n = b.size_class;
    // The size class divides the rebound, so larger pieces bounce less: class 4 keeps a quarter of
    // the product, class 6 a sixth. Class 0 would divide by zero and takes a factor of its own.
    b.velocity.y = n != 0 ? (b.velocity.y * st::ImageFloat(st::kMinusOne)) / static_cast<float>(n)
                          : b.velocity.y * st::ImageFloat(st::kRootFactor);
  }
  b.elapsed = b.elapsed + step;
  if (!(b.elapsed < b.lifetime)) EffectTaskDelete(task);
}

void EffectParamUpdateC(uint32_t task) {
  auto& c = ParamBlock<EffectParamBlockC>(task);
  AgeParam(task, c.elapsed, c.lifetime);
}

void EffectParamUpdateD(uint32_t task) {
  auto& d = ParamBlock<EffectParamBlockD>(task);
  AgeParam(task, d.elapsed, d.lifetime);
}

void EffectParamDrawA(uint32_t task) {
  const auto& a = ParamBlock<EffectParamBlockA>(task);
  const float t = a.elapsed;
  rex::GuestLocal<Vec4> position;
  *position = Moved(a.start, a.velocity, t);
  rex::GuestLocal<Vec4> colour;
  *colour = Moved(a.colour, a.colour_rate, t);
  // Moved copies the starting alpha, so the fade is applied here separately.
  colour->w = a.colour.w + a.colour_rate.w * t;
  // A faded billboard ends before its lifetime: alpha 1.0 with a rate of -0.25 is gone at time 4.
  // The test stands ahead of the flag scope and the matrix push, so the early return has nothing
  // to undo.
  if (!(colour->w > 0.0f)) {
    EffectTaskDelete(task);
    return;
  }
  const float scale = a.scale + a.scale_rate * t;
  EffectSelectStageTexture();
  // This has to be a named object: its destructor puts the flag words back at the end of the
  // function, after the model is drawn. A temporary would restore them at once.
  const EffectDrawFlagsScope flags(kParamDrawMask, kParamDrawBits);
  DrawSetGlobalColorVec(colour.address());
  PlaceBillboard(position.address(), scale);
  // Applied on top of the camera-facing matrix, so the spin stays in the plane of the billboard.
  // At time 0 the angle is just the random phase.
  MatrixRotateZ(st::ImageFloat(st::kRandomAngleScale) * a.spin_speed * t + a.spin_phase);
  const uint32_t model = EffectSlotModel(kParamEffectModelSlot);
  EffectIdSetMeshes(model, a.mesh_kind == 0 ? kParamMeshPlain : kParamMeshOther);
  MatrixScaleXYZ(scale, scale, scale);
  EffectIdDrawModel(model);
  MatrixPop(1);
}

void EffectParamDrawB(uint32_t task) {
  const auto& b = ParamBlock<EffectParamBlockB>(task);
  const float t = b.elapsed;
  EffectSelectStageTexture();
  MatrixPush(0);
  MatrixTranslate(rex::GuestAddressOf(&b.position));
  rex::GuestLocal<Vec4> axis;
  *axis = b.spin;
  // The spin vector holds axis and speed together: (0, 3, 0) gives the axis (0, 1, 0) and speed 3.
  // It is split on a local copy because normalising the block's own vector would lose the speed
  // for the next draw.
  const float speed = VecNormalize(axis.address());
  rex::GuestLocal<Quat> turn;
  QuatFromAxisAngle(turn.address(), axis.address(), st::ImageFloat(st::kRandomAngleScale) * (t * speed));
  MatrixRotateQuat(turn.address(), 0);
  const int32_t n = b.size_class;
  const float step = st::ImageFloat(st::kHalf);
  int32_t mesh = n;
  float scale = 1.0f;
  // Meshes exist for classes 4 to 7; beyond them the nearest mesh is rescaled. Class 9 draws mesh
  // 7 at 1 + 2 x step, class 2 draws mesh 4 at 1 - 2 x step, and class 5 draws mesh 5 at 1.0.
  if (n > kParamLargestMesh) {
    mesh = kParamLargestMesh;
    scale = 1.0f + static_cast<float>(n - kParamLargestMesh) * step;
  } else if (n < kParamSmallestMesh) {
    mesh = kParamSmallestMesh;
    scale = 1.0f - static_cast<float>(kParamSmallestMesh - n) * step;
  }
  const uint32_t model = EffectSlotModel(kParamEffectModelSlot);
  EffectIdSetMeshes(model, mesh);
  MatrixScaleXYZ(scale, scale, scale);
  EffectIdDrawModel(model);
  MatrixPop(1);
}

void EffectParamDrawC(uint32_t task) {
  const auto& c = ParamBlock<EffectParamBlockC>(task);
  const float t = c.elapsed;
  // Multiplied by the time once more below, this gives an offset of v x t + a x t x t, without the
  // usual factor of one half. With v.y 4 and a.y -1 the triangle peaks at time 2, 4 units up, and
  // is back at its start height at time 4.
  const Vec4 speed = Moved(c.velocity, c.acceleration, t);
  rex::GuestLocal<Vec4> offset;
  *offset = Vec4{speed.x * t, speed.y * t, speed.z * t, speed.w};
  const float turn = st::ImageFloat(st::kRandomAngleScale);
  rex::GuestLocal<Vec4> angles;
  *angles = Vec4{c.spin.x * t * turn, c.spin.y * t * turn, c.spin.z * t * turn, c.spin.w};
  // The fall is subtracted, so positive values fade, the reverse of A's and D's rates. No alpha
  // test follows: only the lifetime ends a triangle.
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{c.colour.x - c.colour_fall.x * t, c.colour.y - c.colour_fall.y * t, c.colour.z - c.colour_fall.z * t,
                 c.colour.w - c.colour_fall.w * t};
  MatrixPush(0);
  MatrixTranslate(rex::GuestAddressOf(&c.start));
  MatrixTranslate(offset.address());
  // Both translations come before the rotation, so the triangle tumbles about its own origin and
  // its path is not turned with it.
  MatrixRotateXYZV(angles.address());
  MatrixScaleXYZ(c.size, c.size, c.size);
  const float a = st::ImageFloat(st::kHalf);
  const float b = st::ImageFloat(st::kRootFactor);
  rex::GuestLocal<std::array<Vec4, 3>> corners;
  *corners = {Vec4{0.0f, a, 0.0f, 1.0f}, Vec4{a, b, 0.0f, 1.0f}, Vec4{b, b, 0.0f, 1.0f}};
  PrimBeginKind7(0, kParamTriangleFlags, colour.address(), -1, kParamTriangleState, 0);
  PrimVertex3(rex::GuestAddressOf(&(*corners)[0]), rex::GuestAddressOf(&(*corners)[1]),
              rex::GuestAddressOf(&(*corners)[2]));
  // Flushed before the pop, while the triangle's matrix is still the current one.
  PrimFlush();
  MatrixPop(1);
}

void EffectParamDrawD(uint32_t task) {
  const auto& d = ParamBlock<EffectParamBlockD>(task);
  const float t = d.elapsed;
  rex::GuestLocal<Vec4> position;
  *position = Moved(d.start, d.velocity, t);
  rex::GuestLocal<Vec4> colour;
  *colour = Moved(d.colour, d.colour_rate, t);
  // Unlike A, this kind does not end when its alpha runs out; it stays until its lifetime is over.
  colour->w = d.colour.w + d.colour_rate.w * t;
  const float scale = d.scale + d.scale_rate * t;
  EffectSelectStageTexture();
  const EffectDrawFlagsScope flags(kParamDrawMask, kParamDrawBits);
  DrawSetGlobalColorVec(colour.address());
  // The whole set is copied before the swap and written back at the end, so the changed mode
  // applies to this model alone. An early return added in between would have to restore it too.
  const DrawModeQwords kept_modes = *gDrawModeQwords;
  DrawSwapModeQword(kParamModeSelector, kParamModeValue);
  PlaceBillboard(position.address(), scale);
  MatrixScaleXYZ(scale, scale, scale);
  const uint32_t model = EffectSlotModel(kParamEffectModelSlot);
  EffectIdSetMeshes(model, d.mesh);
  EffectIdDrawModel(model);
  MatrixPop(1);
  *gDrawModeQwords = kept_modes;
}

REX_FUNC(EffectSpawnParamA);
REX_FUNC(EffectSpawnParamB);
REX_FUNC(EffectSpawnParamC);
REX_FUNC(EffectSpawnParamD);
REX_FUNC(EffectSpawnFromPoint);
REX_FUNC(EffectSpawnDefaultA);
REX_FUNC(EffectSpawnStockA);
// The updates and draws are reached through the guest addresses the spawners hand to
// EffectTaskCreate, so a search for direct calls finds none here.
REX_FUNC(EffectParamUpdateA);
REX_FUNC(EffectParamUpdateB);
REX_FUNC(EffectParamUpdateC);
REX_FUNC(EffectParamUpdateD);
REX_FUNC(EffectParamDrawA);
REX_FUNC(EffectParamDrawB);
REX_FUNC(EffectParamDrawC);
REX_FUNC(EffectParamDrawD);
