#include "game/frontend/hub/shop/shop_view.h"

#include <cmath>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/steps/step_watch.h"
#include "game/frontend/hub/hub_scene.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/draw/part_queue.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/pose_blend.h"
#include "game/render/view/screen_fade.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

template <typename Work>
Work& ScreenEWorkOf(uint32_t task) {
  return *rex::GuestPtr<Work>(task + kSpriteTaskWorkOffset);
}

uint32_t ScreenEPanel() { return rex::GuestAddressOf(&ScreenEGlobals->panel); }

// The camera of both passes, the current matrix identity again.
void ScreenEView() {
  HubSceneHubLight();
  HubSceneCamera(shop::kViewDistance);
  MatrixIdentity(0);
}

}  // namespace

void ScreenEViewSetup(uint32_t /*task*/) {
  DrawListClear();
  HubSceneHubLight();
  HubSceneCamera(shop::kViewDistance);
  rex::GuestLocal<Vec4> direction;
  rex::GuestLocal<Vec4> colour;
  *direction = Vec4{shop::kLightA0, shop::kLightA1, shop::kLightA1, 0.0f};
  *colour = Vec4{shop::kLightB, shop::kLightB, shop::kLightB, shop::kLightBw};
  HubSceneLights(direction.address(), colour.address(),
                 Vec4{shop::kAmbientC, shop::kAmbientC, shop::kAmbientC, shop::kAmbientCw});
  MatrixIdentity(0);
}

void ScreenEDrawPass(uint32_t /*task*/) {
  ScreenFadeSet(0, 0);
  ScreenEView();
  DrawListDraw();
}

void ScreenEPanelBob(uint32_t task) {
  ScreenEBobWork& w = ScreenEWorkOf<ScreenEBobWork>(task);
  float phase = 0.0f;
  if (w.mode == 1) {
    phase = w.phase + w.step;
    if (!std::isfinite(phase)) phase = 0.0f;
    while (phase < 0.0f) phase += shop::kFullTurn;
    while (phase >= shop::kFullTurn) phase -= shop::kFullTurn;
  }
  w.phase = phase;
  ScreenEGlobals->panel.m[13] = shop::kBobAmplitude * std::sin(phase);
}

void ScreenEMotionTask(uint32_t task) {
  const uint32_t holder = ScreenEWorkOf<ScreenEMotionWork>(task).holder;
  if (holder == 0) return;
  ScreenEHolderWork& h = ScreenEWorkOf<ScreenEHolderWork>(holder);
  if (h.instance == 0) return;
  const float count = h.frame_count;
  float frame = h.frame + 1.0f;
  if (!(count > 0.0f) || !std::isfinite(frame)) {
    frame = 0.0f;
  } else if (h.loop != 0) {
    frame = std::fmod(frame, count);
  } else if (frame > count - 1.0f) {
    frame = count - 1.0f;
  }
  h.frame = frame;
  InstanceAt(h.instance).players[kPlayerA].time = frame;
  MotionUpdateAndPose(static_cast<uint32_t>(h.instance), 0.0f, 1.0f);
}

void ScreenEPanelModelDraw(uint32_t task) {
  const ScreenEHolderWork& h = ScreenEWorkOf<ScreenEHolderWork>(task);
  if (h.instance == 0) return;
  HubModelPassBegin(ScreenEPanel(), h.data, h.param);
  QVR1_VIEW_PASS_CALL(HierDrawD, static_cast<uint32_t>(h.instance));
  HierDrawC(static_cast<uint32_t>(h.instance));
  MatrixPop(1);
  ModelQueueFlush();
}

void ScreenETurnedModelDraw(uint32_t task) {
  const ScreenEHolderWork& h = ScreenEWorkOf<ScreenEHolderWork>(task);
  if (h.track_state == 0) return;
  HubModelPassPlace(ScreenEPanel());
  MatrixTranslateXYZ(0.0f, 0.0f, shop::kCardDepth);
  MatrixRotateX(shop::kCardTurnX);
  MatrixRotateZ(shop::kCardTurnZ);
  MatrixRotateY(shop::kCardTurnY);
  HubModelPassSettings(h.data, h.param);
  HierDrawB(static_cast<uint32_t>(h.track_state));
  MatrixPop(1);
  ModelQueueFlush();
}

REX_FUNC(ScreenEViewSetup);
REX_FUNC(ScreenEDrawPass);
REX_FUNC(ScreenEPanelBob);
REX_FUNC(ScreenEMotionTask);
REX_FUNC(ScreenEPanelModelDraw);
REX_FUNC(ScreenETurnedModelDraw);
