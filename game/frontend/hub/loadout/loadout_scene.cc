#include "game/frontend/hub/loadout/loadout_scene.h"

#include <cmath>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/steps/step_watch.h"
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

constexpr int32_t kScreenBLightSlots = 4;
constexpr int32_t kScreenBFadeTint = 2;

// The view of B's frame: the camera at distance Z, then the current matrix identity again.
void ScreenBSceneView() {
  QVR1_STEP(LightSetApply, ScreenBViewAddress(), 0.0f, 0.0f);
  MatrixIdentity(0);
  MatrixSetTranslationXYZ(0.0f, 0.0f, loadout::kCameraDistance);
  QVR1_STEP(ViewSetMatrix, gMatrixCurrent.address());
}

}  // namespace

float ScreenBFadeLevel() { return (*ScreenBTints)[kScreenBFadeTint].w; }

void ScreenBSceneSetup(uint32_t /*task*/) {
  DrawListClear();
  ScreenBView().inputs_b[1] = std::fma(*ScreenBCharacterLight, loadout::kCentreScale, loadout::kCentreOffset);
  ScreenBSceneView();
  QVR1_STEP(LightSelectMode, 1u);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{loadout::kCentreScale, loadout::kCentreScale, loadout::kCentreScale, loadout::kCentreScale};
  for (int32_t slot = 0; slot < kScreenBLightSlots; ++slot) {
    QVR1_STEP(LightSetSlot, slot, slot == 0 ? 1 : 0, ScreenBLightDirection.address(), colour.address());
  }
  *gSceneLightVector = Vec4{loadout::kCentreScale, loadout::kCentreScale, loadout::kCentreScale, 0.0f};
  MatrixIdentity(0);
}

void ScreenBSceneDraw(uint32_t /*task*/) {
  ScreenBSceneView();
  MatrixIdentity(0);
  QVR1_STEP(DrawListDraw);
}

void ScreenBFadeStep(uint32_t /*task*/) {
  const float speed = *ScreenBFadeSpeed;
  if (speed == 0.0f) return;
  rex::be<float>& level = (*ScreenBTints)[kScreenBFadeTint].w;
  level = level + speed;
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
