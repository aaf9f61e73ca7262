/*
 * Creates the model records of the effect-id groups and supplies the slot lookups and drawing
 * steps those records need. Slot numbers pass one range check against the stage data in
 * gEffectWork, and a slot that fails becomes model address 0, which the mesh and draw steps accept
 * and ignore. A missing model therefore costs a log line and an invisible record, not a failed
 * spawn.
 */
#include "game/stage/objects/effect_id_spawn.h"

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/view_setup.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr uint32_t kIdDrawFlagMask = 0x700;
constexpr uint32_t kIdDrawFlagBits = 0x300;

}  // namespace

std::optional<uint32_t> EffectIdOwnerList(const EffectIdSpawnRecord& spawn) {
  return EffectFighterPlayer(spawn.fighter, "effect-id spawn group");
}

uint32_t EffectIdModelSpawn(uint32_t priority, uint32_t name, uint32_t draw, uint32_t update, uint32_t record,
                            uint32_t model_ref) {
  const int32_t slot = rex::GuestPtr<EffectModelRef>(model_ref)->slot;
  if (!EffectSlotExists(slot)) {
    rex::log::Get("stage").error(
        "effect-id model: the installed stage has no model slot {} ({} slots); it draws nothing", slot,
        static_cast<int32_t>(gEffectWork->installed.model_slot_count));
  }
  const uint32_t task = EffectTaskCreate(priority, name, 0, draw, update);
  if (task == 0) return 0;
  auto& work = *rex::GuestPtr<EffectIdModelWork>(EffectWorkArea(task));
  // The spawn record is the first member of EffectIdModelWork, so a copy to the start of the work
  // area fills `spawn` and nothing behind it.
  sdk::crt::memcpy(EffectWorkArea(task), record, sizeof(EffectIdSpawnRecord));
  work.model_ref = model_ref;
  work.age = 0.0f;
  VecSetZero(rex::GuestAddressOf(&work.offset));
  VecSetZero(rex::GuestAddressOf(&work.scale));
  VecSetZero(rex::GuestAddressOf(&work.fade));
  return task;
}

void EffectIdSound(int32_t id) {
  if (id != kEffectIdNoSound && gEffectWork->no_manager_tasks == 0) EffectSoundPlay(id);
}

void EffectIdCameraDrift(uint32_t out, uint32_t position, float length) {
  rex::GuestLocal<Vec4> camera;
  EffectCameraPosition(camera.address());
  VecSubTo(out, camera.address(), position);
  // The height goes before the normalising so the result keeps its full length. For a camera
  // offset of (3, 4, 0) this gives (length, 0, 0); dropping y afterwards would leave only 0.6 of
  // it.
  rex::GuestPtr<Vec4>(out)->y = 0.0f;
  VecNormalize(out);
  VecScaleTo(out, out, length);
}

bool EffectSlotExists(int32_t slot) {
  const StageDataBlock& installed = gEffectWork->installed;
  // The sign test matters to EffectSlotModel, which casts the slot to unsigned for its address: -1
  // would become 0xFFFFFFFF.
  return installed.model_slots != 0 && slot >= 0 && slot < installed.model_slot_count;
}

uint32_t EffectSlotModel(int32_t slot) {
  if (!EffectSlotExists(slot)) return 0;
  const uint32_t at = gEffectWork->installed.model_slots + sizeof(StageModelSlot) * static_cast<uint32_t>(slot);
  return rex::GuestPtr<StageModelSlot>(at)->states;
}

uint32_t EffectIdModel(uint32_t model_ref) { return EffectSlotModel(rex::GuestPtr<EffectModelRef>(model_ref)->slot); }

void EffectIdSetMeshes(uint32_t model, int32_t mesh) {
  if (model == 0) return;
  const int32_t nodes = rex::GuestPtr<NodeStateHeader>(model)->node_count;
  for (int32_t n = 0; n < nodes; ++n) {
    // This writes to the stage's own node table, not to a copy, so the mesh stays selected for the
    // next user of the slot.
    rex::Store<int32_t>(model + sizeof(NodeStateHeader) + kNodeStateEntrySize * static_cast<uint32_t>(n), mesh);
  }
}

void EffectIdDrawModel(uint32_t model) {
  if (model != 0) HierDrawB(model);
}

EffectIdDrawFlags::EffectIdDrawFlags(float alpha) : EffectDrawFlagsScope(kIdDrawFlagMask, kIdDrawFlagBits) {
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, alpha);
}
