/*
 * Sets up the view and lights for sub-screen B, draws the collected draw list and moves the fade
 * level. The set-up clears the list, so it has to run before anything is posted for the frame, and
 * the draw after it. The fade level is the alpha of a tint record, so elements drawn with that
 * tint follow it.
 */
#include "game/frontend/hub/loadout/loadout_scene.h"

#include <cmath>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/steps/step_watch.h"
#include "game/frontend/hub/hub_scene.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/state/light_modes.h"
#include "game/render/state/light_set.h"
#include "game/render/view/view_setup.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kScreenBFadeTint = 2;

}  // namespace

float ScreenBFadeLevel() { return (*ScreenBTints)[kScreenBFadeTint].w; }

void ScreenBSceneSetup(uint32_t /*task*/) {
  DrawListClear();
  // Written before HubSceneView, which is given the address of this same view.
  ScreenBView().inputs_b[1] = std::fma(*ScreenBCharacterLight, loadout::kCentreScale, loadout::kCentreOffset);
  HubSceneView(ScreenBViewAddress(), loadout::kCameraDistance);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{loadout::kCentreScale, loadout::kCentreScale, loadout::kCentreScale, loadout::kCentreScale};
  HubSceneLights(ScreenBLightDirection.address(), colour.address(), *colour);
  MatrixIdentity(0);
}

void ScreenBSceneDraw(uint32_t /*task*/) {
  // View and matrix are set again so that the list does not depend on what ran since the set-up.
  HubSceneView(ScreenBViewAddress(), loadout::kCameraDistance);
  MatrixIdentity(0);
  QVR1_STEP(DrawListDraw);
}

void ScreenBFadeStep(uint32_t /*task*/) {
  const float speed = *ScreenBFadeSpeed;
  if (speed == 0.0f) return;
  rex::be<float>& level = (*ScreenBTints)[kScreenBFadeTint].w;
  level = level + speed;
  // The end is tested by direction and set exactly: level 0.95 with speed 0.1 passes 1, becomes
  // 1.0, and the speed of 0 stops later steps.
  if (speed > 0.0f && level >= 1.0f) {
    level = 1.0f;
    *ScreenBFadeSpeed = 0.0f;
  } else if (speed < 0.0f && level <= 0.0f) {
    level = 0.0f;
    *ScreenBFadeSpeed = 0.0f;
  }
}

REX_FUNC(ScreenBSceneSetup);
REX_FUNC(ScreenBSceneDraw);
REX_FUNC(ScreenBFadeStep);
