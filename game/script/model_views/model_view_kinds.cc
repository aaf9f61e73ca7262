/*
 * Holds the steps that creating and drawing a model view have in common. Both start from
 * ModelViewSlotOf, which turns a work area into a slot of the global table, and pass that slot on
 * to the light, pose and draw-data steps. The light step leaves its result in the shared
 * gEventLightSet, where each evaluation replaces the one before.
 */
#include "game/script/model_views/model_view_kinds.h"

#include <algorithm>

#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/pose_blend.h"
#include "game/render/state/light_modes.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "game/script/model_views/model_view_pass.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(SceneLightSet, gEventLightSet, 0x82400680);

namespace {

constexpr uint32_t kCameraLightMode = 1;
constexpr uint32_t kAllLightGroups = 0;
constexpr float kFirstPlayerOnly = 0.0f;

// The root node's world translation: the last row of the instance's first world matrix.
Vec4 RootTranslation(uint32_t instance) {
  // Four floats make a row, so the fourth row starts at index 12.
  const Matrix44& root = *InstanceAt(instance).world;
  return Vec4{root.m[12], root.m[13], root.m[14], root.m[15]};
}

}  // namespace

EventModelSlot* ModelViewSlotOf(const ScriptTaskWork& work) {
  const int32_t context = ScriptContextAt(work.context).slot;
  const int32_t slot = work.object_slot;
  // Both numbers index the slot table, so both are checked before the lookup. Callers must handle
  // the nullptr.
  if (context < 0 || context >= kScriptContextCount || slot < 0 || slot >= kEventModelSlots) {
    rex::log::Get("script").error("a model view names model slot {} of context {}, which does not exist (0..{})", slot,
                                  context, kEventModelSlots - 1);
    return nullptr;
  }
  return &(*gEventModelSlots)[context][slot];
}

uint32_t ModelViewModel(ModelViewKind kind, const EventModelSlot& slot) {
  switch (kind) {
    case ModelViewKind::kInstance:
      return slot.instance;
    case ModelViewKind::kTracked:
      return slot.track_states;
    case ModelViewKind::kPlain:
      return slot.plain_handle;
  }
  return 0;
}

void ModelViewEvaluateLights(ModelViewKind kind, const EventModelSlot& slot) {
  // Leaves the light set, the light mode and the applied lights as the last evaluation made them.
  if (slot.light_radius == 0.0f) return;
  rex::GuestLocal<LightTarget> query;
  // The instance kind reads its world matrix here, so slot.instance must not be 0 once the radius
  // is set.
  query->position = kind == ModelViewKind::kInstance ? RootTranslation(slot.instance) : *gVecOrigin;
  query->radius = slot.light_radius;
  SceneLightsEvaluate(gEventLightSet.address(), query.address(), kAllLightGroups);
  LightSelectMode(kCameraLightMode);
  SceneApplyCameraSet(gEventLightSet.address());
}

void ModelViewPoseBlendStep(EventModelSlot& slot) {
  float k = 1.0f;
  if (const float left = slot.blend_frames; left != 0.0f) {
    // With 4 frames left the steps are 1/4, 1/3, 1/2 and 1, and every later step is 1. The two
    // limits serve fractions: 0.5 frames left would give a step of 2 and leave -0.5, and they hold
    // these at 1 and 0.
    k = std::min(1.0f / left, 1.0f);
    slot.blend_frames = std::max(left - 1.0f, 0.0f);
  }
  MotionBlendPose(slot.instance, kFirstPlayerOnly, k);
}

void ModelViewSetDrawData(const EventModelSlot& slot) {
  gRenderStateParams->word = slot.draw_word;
  // Without texture data the current data stays as it was set before.
  if (slot.extra_data != 0) {
    TaskSetCurrentData(static_cast<uint32_t>(slot.extra_data), static_cast<uint32_t>(slot.data_param));
  }
}
