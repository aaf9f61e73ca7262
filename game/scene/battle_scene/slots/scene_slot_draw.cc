// Drawing the model slots: a silhouette pass of the three models into the
// view target, then the models with the stage lighting.
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/draw/part_queue.h"
#include "game/model/hier/hier_attach.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/light/scene_lights.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/work/system_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kSlotLightMask = 0x100;
constexpr uint32_t kObjectLightMode = 1;

// The slot's yaw is stored in its own angle unit, while the matrix functions take radians.
float YawRadians(const SceneModelSlot& slot) { return slot.yaw * kSceneSlotAngleUnit; }

// Changes the current matrix, so both callers push before it and pop after the work that needs the
// placement.
void PlaceSlot(SceneModelSlot& slot) {
  MatrixTranslate(rex::GuestAddressOf(&slot.position));
  MatrixRotateY(YawRadians(slot));
}

// The stage light's direction with its height replaced; straight down when
// the stage variant has no lighting record.
void ShadowDirection(uint32_t out) {
  const uint32_t record = SceneGetSelectedRecord();
  Vec4& direction = *rex::GuestPtr<Vec4>(out);
  direction = record != 0 ? rex::GuestPtr<StageLightRecord>(record)->direction : Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  // Has to come before the normalising: without a lighting record the vector is all zero until the
  // height is set.
  direction.y = kSceneSlotShadowHeight;
  VecNormalize(out);
}

}  // namespace

void SceneSlotDraw(uint32_t slot_address) {
  SceneModelSlot& slot = SlotAt(slot_address);
  // A slot whose model could not be built stays in the array and is passed over here.
  if (slot.instance == 0u) return;
  *gModelDrawMode = 0u;
  // Gives each slot its own data parameter, 32 apart: slot 0 uses the base, slot 2 the base plus
  // 64.
  TaskSetCurrentData(slot.data[kSlotTextureFile],
                     kSceneSlotDataParam + 32u * static_cast<uint32_t>(static_cast<int16_t>(slot.index)));
  rex::GuestLocal<LightTarget> target;
  // The lights are evaluated for the slot's own place, so this set is rebuilt for each slot and
  // applied before its model is drawn.
  target->position = slot.position;
  target->radius = kSceneSlotLightRadius;
  target->spread = kSceneSlotLightSpread;
  rex::GuestLocal<SceneLightSet> set;
  SceneLightsEvaluate(set.address(), target.address(), kSlotLightMask);
  SceneApplyCameraSet(set.address());
  LightSelectMode(kObjectLightMode);
  // Attachments are brought up to date before the hierarchy is drawn, outside the pushed matrix.
  HierUpdateAttachments(slot.instance);
  MatrixPush(0);
  PlaceSlot(slot);
  HierDrawC(slot.instance);
  MatrixPop(1);
}

// Creates the block while the slot's placement is the current matrix and returns its address; 0
// tells the draw task that the slot has no silhouette.
uint32_t SceneSlotSilhouetteBlock(uint32_t slot_address) {
  SceneModelSlot& slot = SlotAt(slot_address);
  if (slot.instance == 0u) return 0;
  MatrixPush(0);
  PlaceSlot(slot);
  rex::GuestLocal<Vec4> direction;
  ShadowDirection(direction.address());
  const uint32_t block =
      CallSceneModule<kModuleViewParamBlockCreate>(static_cast<uint32_t>(slot.instance), direction.address());
  MatrixPop(1);
  return block;
}

void SceneSlotsDrawTask(uint32_t) {
  const SceneCameraPlayer& camera = *gSceneCameraPlayer;
  CallSceneModule<kModuleViewSetTarget>(camera.view_desc.address(), camera.view_matrix.address());
  CallSceneModule<kModuleViewTargetReset>();
  // The list is handed over by address, so it lies in guest memory rather than in an ordinary
  // local array.
  rex::GuestLocal<rex::be<uint32_t>[kSceneSlotCount]> blocks;
  uint32_t count = 0;
  for (int32_t n = 0; n < kSceneSlotCount; ++n) {
    const uint32_t block = SceneSlotSilhouetteBlock(SlotAddress(n));
    // Packs the blocks without gaps. If only slots 0 and 2 have models, their blocks take places 0
    // and 1 and the count is 2.
    if (block != 0) (*blocks)[count++] = block;
  }
  // With no blocks the pass is left out altogether. Otherwise the two effect parameters are set
  // just for this call and go back to 0, so that the models drawn next do not inherit them.
  if (count != 0) {
    *gDrawEffectParamA = kSceneSilhouetteParamA;
    *gDrawEffectParamB = kSceneSilhouetteParamB;
    CallSceneModule<kModuleViewRender3D>(blocks.address(), static_cast<int32_t>(count));
    *gDrawEffectParamA = 0.0f;
    *gDrawEffectParamB = 0.0f;
  }
  DrawSwitches& switches = SystemWorkAt(*gSystemWork).switches;
  switches.region_enable_global = 1;
  for (int32_t n = 0; n < kSceneSlotCount; ++n) SceneSlotDraw(SlotAddress(n));
  // The queue is flushed before the switch goes off, so that the parts it still holds are drawn
  // with the switch on.
  ModelQueueFlush();
  switches.region_enable_global = 0;
}

REX_FUNC(SceneSlotDraw);
REX_FUNC(SceneSlotSilhouetteBlock);
REX_FUNC(SceneSlotsDrawTask);
