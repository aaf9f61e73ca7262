/*
 * Spawns the stage's lists and gives each list B object its own task, whose update compares ground
 * distances from the camera and chooses between an opaque and a faded state. The update writes
 * that state twice, as the alpha in the work area and as the record's draw pass, and the draw
 * reads the alpha to pick its path, so the two have to change together.
 */
#include "game/stage/passes/near_fade.h"

#include "game/battle/state/battle_work.h"
#include "game/core/math/vec4.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_state.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kNearFadePriority = 0x81000000;
constexpr uint32_t kNearFadeOpaquePass = 0;
constexpr uint32_t kNearFadeFadedPass = 2;
constexpr uint32_t kNearFadeDrawMask = 0x20000F00;
constexpr uint32_t kNearFadeDrawBits = 0x20000B00;
constexpr int32_t kNearFadeModeQwords = 2;
constexpr uint64_t kNearFadeMode = 72;

NearFadeWork& NearFadeOf(uint32_t task) { return *rex::GuestPtr<NearFadeWork>(EffectWorkArea(task)); }

// The squared distance from `camera` to a fighter's position in the ground plane.
float NearFadeFighterDistanceSq(uint32_t camera, const FighterWork& fighter) {
  // Works on a local copy, so clearing y does not move the fighter.
  rex::GuestLocal<Vec4> ground;
  *ground = fighter.ref_points[0];
  ground->y = 0.0f;
  return VecDistanceSq(camera, ground.address());
}

}  // namespace

// StageObjectsSpawnB is not called here, since the loop below creates the list B tasks itself with
// the near-fade handlers.
void StageSpawnHookNearFade() {
  StageObjectsSpawnA();
  StageObjectsSpawnC();
  StageObjectsSpawnAnimated();
  const StageVariant* variant = CurrentStageVariant();
  if (variant == nullptr) return;
  const StageList list = StageListOf(*variant, StageListKind::kB);
  for (uint32_t k = 0; k < list.count; ++k) {
    // The slot index counts from the start of the variant's slots, but the reference positions are
    // indexed by k alone: with list.first 4, the second object uses slot 5 and position 1.
    const uint32_t task = EffectTaskCreate(
        kNearFadePriority, st::kStageListBRecordName, variant->slots + sizeof(StageModelSlot) * (list.first + k),
        rex::GuestAddressOfFunction<&NearFadeDraw>(), rex::GuestAddressOfFunction<&NearFadeUpdate>());
    // A failed creation ends the loop, so the objects after it are not spawned either; those
    // already made stay.
    if (task == 0) return;
    EffectRecordMark(task, kStageMarkListB);
    NearFadeWork& work = NearFadeOf(task);
    work = NearFadeWork{};
    work.reference = *rex::GuestPtr<Vec4>(st::kNearFadePositions + sizeof(Vec4) * k);
    work.alpha = 1.0f;
    EffectRecordSetPasses(task, kNearFadeOpaquePass);
  }
}

void StageSpawnHookVectors() {
  StageObjectsSpawnA();
  StageObjectsSpawnB();
  StageObjectsSpawnC();
  StageObjectsSpawnAnimated();
  StageVectorPairSet(st::kVectorsPairBlock);
}

void NearFadeUpdate(uint32_t task) {
  rex::GuestLocal<Vec4> camera;
  EffectCameraPosition(camera.address());
  camera->y = 0.0f;
  NearFadeWork& work = NearFadeOf(task);
  const float object = VecDistanceSq(camera.address(), rex::GuestAddressOf(&work.reference));
  const BattleWork* battle = BattleWorkGet();
  // Without the manager tasks, or without fighters to compare with, the object stays as it is.
  if (gEffectWork->no_manager_tasks != 0 || battle == nullptr) return;
  const float first = NearFadeFighterDistanceSq(camera.address(), battle->fighters[0]);
  const float second = NearFadeFighterDistanceSq(camera.address(), battle->fighters[1]);
  // Squared distances are enough, as they are only compared. With the object at 9 and the fighters
  // at 16 and 25, nearer is 16, which is not below 9, so the object fades; a fighter at 4 would
  // make it opaque. Equal distances also fade.
  const float nearer = second < first ? second : first;
  work.alpha = nearer < object ? 1.0f : st::ImageFloat(st::kNearFadeAlpha);
  // The pass follows the alpha that was stored, so an image alpha of 1.0 or more would end up
  // opaque in the opaque pass.
  if (work.alpha < 1.0f) {
    EffectRecordSetPasses(task, kNearFadeFadedPass);
  } else {
    work.alpha = 1.0f;
    EffectRecordSetPasses(task, kNearFadeOpaquePass);
  }
}

void NearFadeDraw(uint32_t task) {
  if (const StageVariant* variant = CurrentStageVariant()) StageSelectScenery(*variant);
  const uint32_t model = rex::GuestPtr<StageModelSlot>(EffectRecordAt(task).parameter)->states;
  const float alpha = NearFadeOf(task).alpha;
  // Opaque objects draw with the current draw state; the flags, colour and mode below are touched
  // only for a faded one.
  if (!(1.0f > alpha)) {
    if (model != 0) HierDrawB(model);
    return;
  }
  const EffectDrawFlagsScope flags(kNearFadeDrawMask, kNearFadeDrawBits);
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, alpha);
  DrawSwapModeQword(kNearFadeModeQwords, kNearFadeMode);  // left so: the frame's draw-state reset restores it
  if (model != 0) HierDrawB(model);
}

REX_FUNC_AT(StageSpawnHookNearFade, 0x820C2BF8);
REX_FUNC_AT(StageSpawnHookVectors, 0x820C2CE8);
REX_FUNC(NearFadeUpdate);
REX_FUNC(NearFadeDraw);
