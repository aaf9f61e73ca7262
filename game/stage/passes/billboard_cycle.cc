/*
 * Runs one task as a two-state loop: the rise and fall updates replace each other in the task's
 * record whenever the intensity step reports the end of a phase. The draw reads the same work area
 * and shows the model facing the camera, with the intensity as the fourth component of the global
 * colour.
 */
#include "game/stage/passes/billboard_cycle.h"

#include "game/core/math/matrix_stack.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_state.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_cycle.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_id_spawn.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kBillboardPass = 2;
constexpr int32_t kBillboardMesh = 18;
constexpr uint32_t kBillboardDrawMask = 0x700;
constexpr uint32_t kBillboardDrawBits = 0x300;

CycleWork& BillboardOf(uint32_t task) { return *rex::GuestPtr<CycleWork>(EffectWorkArea(task)); }

// One step of either phase. A zero, negative or NaN time step changes nothing, so the state cannot
// switch on a frame without time.
void BillboardState(uint32_t task, bool rising) {
  const float step = EffectTimeStep();
  if (!(step > 0.0f)) return;
  CycleWork& work = BillboardOf(task);
  // Without the manager tasks the texture stands still, but the intensity goes on cycling.
  if (gEffectWork->no_manager_tasks == 0) CycleScroll(work, step);
  if (!CycleIntensityStep(work, step, rising, st::ImageFloat(st::kCycleSoundStep1))) return;
  EffectRecordAt(task).update =
      rising ? rex::GuestAddressOfFunction<&BillboardCycleFall>() : rex::GuestAddressOfFunction<&BillboardCycleRise>();
}

}  // namespace

void BillboardCycleSpawn() {
  if (gEffectWork->no_manager_tasks != 0) return;
  const uint32_t task = EffectTaskCreate(kCyclePriority, st::kCycleName, gEffectWork->installed.model_slots,
                                         rex::GuestAddressOfFunction<&BillboardCycleDraw>(),
                                         rex::GuestAddressOfFunction<&BillboardCycleRise>());
  if (task == 0) return;
  EffectRecordMark(task, kStageMarkListA);
  CycleWork& work = BillboardOf(task);
  work = CycleWork{};
  work.rate_u = st::ImageFloat(st::kBillboardRateU);
  work.rate_v = st::ImageFloat(st::kBillboardRateV);
  // Set after the clearing, which would leave 0 here; it is the same constant that BillboardState
  // hands to the intensity step.
  work.intensity = st::ImageFloat(st::kCycleSoundStep1);
  EffectRecordSetPasses(task, kBillboardPass);
}

void BillboardCycleRise(uint32_t task) { BillboardState(task, true); }
void BillboardCycleFall(uint32_t task) { BillboardState(task, false); }

void BillboardCycleDraw(uint32_t task) {
  const CycleWork& work = BillboardOf(task);
  *gTextureScrollU = static_cast<float>(work.u);
  *gTextureScrollV = static_cast<float>(work.v);
  EffectSelectStageTexture();
  const uint32_t slots = EffectRecordAt(task).parameter;
  // The task's parameter is the address of the slot array, so this reads its first slot. A missing
  // array gives model 0, which skips only the model draw.
  const uint32_t model = slots != 0 ? uint32_t{rex::GuestPtr<StageModelSlot>(slots)->states} : 0u;
  EffectIdSetMeshes(model, kBillboardMesh);
  rex::GuestLocal<Vec4> point;
  EffectViewAxisPoint(point.address(), st::ImageFloat(st::kViewAxisDistance));
  const EffectDrawFlagsScope flags(kBillboardDrawMask, kBillboardDrawBits);
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, work.intensity);
  EffectFacingMatrixPush(point.address());
  {
    const EffectDrawModeScope mode;
    if (model != 0) HierDrawB(model);
    // Undoes the push of EffectFacingMatrixPush, so it has to run even when there was no model to
    // draw.
    MatrixPop(1);
  }
}

REX_FUNC(BillboardCycleRise);
REX_FUNC(BillboardCycleFall);
REX_FUNC(BillboardCycleDraw);
