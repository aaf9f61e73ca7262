/*
 * Sets up light, camera and model state for the hub's 3D drawing by writing shared render state,
 * so each call affects whatever is drawn after it. The camera is built directly in the current
 * matrix, while a model pass pushes that matrix before it changes it.
 */
#include "game/frontend/hub/hub_scene.h"

#include <cstring>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/motion/motion_clip.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/data/motion_file.h"
#include "game/model/instance/model_instance.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/state/light_set.h"
#include "game/render/view/view_setup.h"
#include "game/ui/hub_views.h"
#include "rex/cpu/guest_stack.h"

namespace {

constexpr int32_t kHubSceneLightSlots = 4;
constexpr uint32_t kHubSceneLightBytes = 96;
constexpr uint32_t kHubSceneLightViewBytes = 64;  // the rest of the description is zero

}  // namespace

void HubSceneView(uint32_t light, float distance) {
  LightSetApply(light, 0.0f, 0.0f);
  HubSceneCamera(distance);
}

// Overwrites the current matrix without a push, so a caller that still needs the old one must save
// it first.
void HubSceneCamera(float distance) {
  MatrixIdentity(0);
  MatrixSetTranslationXYZ(0.0f, 0.0f, distance);
  ViewSetMatrix(gMatrixCurrent.address());
}

void HubSceneHubLight() {
  rex::GuestLocal<uint8_t[kHubSceneLightBytes]> light;
  // Only the first 64 of the 96 bytes are copied in, so the clear has to come first.
  std::memset(light.get(), 0, kHubSceneLightBytes);
  std::memcpy(light.get(), gHubViewParamsA.get(), kHubSceneLightViewBytes);
  LightSetApply(light.address(), 0.0f, 0.0f);
}

void HubSceneLights(uint32_t direction, uint32_t colour, const Vec4& ambient) {
  LightSelectMode(1u);
  for (int32_t slot = 0; slot < kHubSceneLightSlots; ++slot) {
    LightSetSlot(slot, slot == 0 ? 1 : 0, direction, colour);
  }
  *gSceneLightVector = Vec4{ambient.x, ambient.y, ambient.z, 0.0f};
}

// The push has no matching pop here; the caller has to pop once its pass is drawn.
void HubModelPassPlace(uint32_t placement) {
  MatrixPush(0);
  MatrixPreMultiply(placement);
}

void HubModelPassSettings(uint32_t data, uint32_t param) {
  *gModelDrawMode = 0u;
  TaskSetCurrentData(data, param);
  DrawSetFogEnable(0);
}

void HubModelPassBegin(uint32_t placement, uint32_t data, uint32_t param) {
  HubModelPassPlace(placement);
  HubModelPassSettings(data, param);
}

float HubMotionFrames(uint32_t instance, int32_t clip) {
  const uint32_t set = InstanceAt(instance).motions[0].address();
  if (set == 0) return 0.0f;
  const uint32_t clips = rex::GuestPtr<MotionSet>(set)->clips.address();
  // With a clip_count of 3, clips 0 to 2 give their length, while clip 3 or clip -1 gives 0.
  if (clips == 0 || clip < 0 || rex::GuestPtr<MotionSet>(set)->clip_count <= clip) return 0.0f;
  return static_cast<float>(rex::GuestPtr<MotionClip>(clips)[clip].frame_count.Get());
}
