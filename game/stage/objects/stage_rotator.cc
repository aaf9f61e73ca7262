/*
 * Runs two effect records that each show one model slot of the current variant.
 * StageSpawnHookRotator spawns three scenery lists and a record whose work area is a single float
 * counter; the update counts it up and the draw turns it into an angle. EffectSpawnVariantItem
 * looks up a node once and keeps its index in the work area, where the update moves an offset and
 * the draw places the node by it. Both updates count frames and not time, and stand still only
 * while the effect time step is negative.
 */
#include "game/stage/objects/stage_rotator.h"

#include <array>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/data/model_file.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kRotatorFlags = kStageMarkListC;  // main pass
constexpr uint32_t kRotatorSlot = 1;
constexpr uint32_t kVariantItemSlot = 0;

uint32_t SlotOfRecord(uint32_t record) { return EffectRecordAt(record).parameter; }

}  // namespace

void StageSpawnHookRotator() {
  StageObjectsSpawnA();
  StageObjectsSpawnB();
  StageObjectsSpawnAnimated();
  // List C is not spawned here. When slot 1 is missing, the lists already spawned stay and only
  // the rotator is left out.
  const uint32_t slot = StageVariantSlot(kRotatorSlot, "StageSpawnHookRotator");
  if (slot == 0) return;
  const uint32_t record =
      EffectTaskCreate(kStageRotatorPriority, st::kRotatorName, slot, rex::GuestAddressOfFunction<&StageRotatorDraw>(),
                       rex::GuestAddressOfFunction<&StageRotatorUpdate>());
  if (record == 0) return;
  // Assigned, not merged, so it replaces any flags the new record already had.
  EffectRecordAt(record).flags = kRotatorFlags;
  rex::Store<float>(EffectWorkArea(record), 0.0f);
}

void StageRotatorUpdate(uint32_t record) {
  if (EffectTimeStep() < 0.0f) return;
  const uint32_t counter = EffectWorkArea(record);
  const float c = rex::Load<float>(counter) + 1.0f;  // one count a frame, whatever the step
  // The limit is tested on the scaled count. With a factor of 0.5 and a limit of 100, for example,
  // 200 would be kept and 201 would give 100.5 and reset to 0. The draw scales the same count by
  // kRotatorTurn, so a change to either factor moves the angle at which the turn restarts.
  rex::Store<float>(counter,
                    c * st::ImageFloat(st::kRotatorWrapFactor) > st::ImageFloat(st::kRotatorWrapLimit) ? 0.0f : c);
}

void StageRotatorDraw(uint32_t record) {
  if (const StageVariant* variant = CurrentStageVariant()) StageSelectScenery(*variant);
  MatrixPush(0);
  // The translation comes before the rotations so that the model turns about the rotator's own
  // point and not about the origin.
  MatrixTranslateXYZ(st::ImageFloat(st::kRotatorX), st::ImageFloat(st::kRotatorY), st::ImageFloat(st::kRotatorZ));
  MatrixRotateZ(rex::Load<float>(EffectWorkArea(record)) * st::ImageFloat(st::kRotatorTurn));
  MatrixRotateY(st::ImageFloat(st::kRotatorTilt));
  const uint32_t model = rex::GuestPtr<StageModelSlot>(SlotOfRecord(record))->states;
  if (model != 0) HierDrawB(model);
  MatrixPop(1);
}

void EffectSpawnVariantItem() {
  const uint32_t slot = StageVariantSlot(kVariantItemSlot, "EffectSpawnVariantItem");
  if (slot == 0) return;
  const uint32_t record = EffectTaskCreate(kVariantItemPriority, st::kVariantItemName, slot,
                                           rex::GuestAddressOfFunction<&VariantItemDraw>(),
                                           rex::GuestAddressOfFunction<&VariantItemUpdate>());
  if (record == 0) return;
  EffectRecordAt(record).flags = kRotatorFlags;
  auto& work = *rex::GuestPtr<VariantItemWork>(EffectWorkArea(record));
  work.frames = 0.0f;
  const uint32_t states = rex::GuestPtr<StageModelSlot>(slot)->states;
  // -1 stands both for a slot without states and for a model without the node; VariantItemDraw
  // relies on it to skip either case.
  work.node = states != 0 ? ModelFindNode(EffectNodeTableModel(states), st::kVariantItemName) : -1;
  VecSetZero(rex::GuestAddressOf(&work.offset));
}

void VariantItemUpdate(uint32_t record) {
  if (EffectTimeStep() < 0.0f) return;
  auto& work = *rex::GuestPtr<VariantItemWork>(EffectWorkArea(record));
  const float c = work.frames + 1.0f;
  work.frames = c;
  rex::GuestLocal<std::array<rex::be<float>, 3>> bounds;
  const float b = st::ImageFloat(st::kVariantItemSpread);
  *bounds = {b, 0.0f, b};
  rex::GuestLocal<Vec4> base;
  *base = Vec4{0.0f, st::ImageFloat(st::kMinusOne), 0.0f, 1.0f};
  rex::GuestLocal<Vec4> step;
  EffectRandomVector(step.address(), 1, bounds.address(), base.address());
  // Scaling to length 1 before the addition makes each frame's move one unit long, whatever the
  // random draw gave. The direction is drawn anew each frame, so the path wavers.
  VecSetLengthTo(step.address(), step.address(), 1.0f);
  VecAdd(rex::GuestAddressOf(&work.offset), step.address());
  // Deletion comes last because `work` lies in the record. With a limit of 60, the 61st update
  // would delete it.
  if (c > st::ImageFloat(st::kVariantItemFrames)) EffectTaskDelete(record);
}

void VariantItemDraw(uint32_t record) {
  const auto& work = *rex::GuestPtr<VariantItemWork>(EffectWorkArea(record));
  if (work.node < 0) return;
  // A node index of 0 or more also proves that the slot had states at the spawn, so the pointer is
  // followed without a test.
  const auto& selection = *rex::GuestPtr<SwitchSelection>(rex::GuestPtr<StageModelSlot>(SlotOfRecord(record))->states);
  const SwitchNode& node = selection.file->switch_root.get()[work.node];
  const uint32_t root = node.alternatives->node.address();  // the node its first alternative shows
  MatrixPush(0);
  MatrixTranslate(rex::GuestAddressOf(&work.offset));
  HierDrawA(root);
  MatrixPop(1);
}

REX_FUNC_AT(StageSpawnHookRotator, 0x820B1C00);
REX_FUNC(StageRotatorUpdate);
REX_FUNC(StageRotatorDraw);
REX_FUNC(EffectSpawnVariantItem);
REX_FUNC(VariantItemUpdate);
REX_FUNC(VariantItemDraw);
