/*
 * Draws the transition models for screen transitions, turning a progress value into motion time,
 * depth and overlay strength. Each callback resets the fade, picks a time and passes it to one of
 * two drawers, which set up lights and view in InView and then pose and draw each model in
 * DrawModels. They share gSceneScreenCWork: its ready word gates the drawing, and its depth offset
 * persists between calls. The battle callbacks write to the overlay switches even when no model
 * can be drawn.
 */
#include "game/frontend/transition_models/transition_draw.h"

#include <algorithm>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/model/draw/part_queue.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/pose_blend.h"
#include "game/model/pose/world_walk.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_set.h"
#include "game/render/view/screen_fade.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The battle callbacks move the models in depth when (E - kWideFrom) x
// kWideScale > 0, E the screen extent's x; kInDepth and kOutDepth are their
// ranges. The overlay's strength rises by kOverlayRate per unit of progress
// above kOverlayFrom. The motion-driven callbacks sweep kTimeRange of motion
// time from kTimeOffset.
constexpr uint32_t kScreenExtentX = 0x8232079C;
constexpr float kWideFrom = 640.0f;
constexpr float kWideScale = 1.0f;
constexpr float kInDepth = 200.0f;
constexpr float kOutDepth = 200.0f;
constexpr float kOverlayFrom = 0.5f;
constexpr float kOverlayRate = 2.0f;
constexpr float kTimeRange = 60.0f;
constexpr float kTimeOffset = 0.0f;
constexpr uint32_t kSidedModeWord = 0x00070002;
constexpr uint32_t kOwnPackage = 2;  // the model's own package follows the side's in the data parameter

// Runs backwards as progress rises: 60 at 0, 45 at 0.25 and 0 at 1.
float SweptTime(float progress) { return kTimeOffset + kTimeRange * (1.0f - progress); }

// Strictly greater, so an extent of exactly 640 does not count as wide and leaves the depth offset
// as it was.
bool WideScreen() { return (rex::Load<float>(kScreenExtentX) - kWideFrom) * kWideScale > 0.0f; }

DrawSwitches& Overlay() { return SystemWorkAt(SystemWorkBlock()).switches; }

// Stays 0 up to a progress of 0.5, then climbs to 0.5 at 0.75 and 1 at 1.
float OverlayStrength(float progress) { return kOverlayRate * std::max(progress - kOverlayFrom, 0.0f); }

// The three models at `time`; slots 0 and 1 wear the per-side packages when `sided`.
void DrawModels(bool sided, float time) {
  const SceneScreenCWork& w = *gSceneScreenCWork;
  for (int32_t s = 0; s < kTransitionModels; ++s) {
    const TransitionModelSlot& slot = w.slots[s];
    // A slot whose model could not be built is passed over; the others are still drawn.
    if (slot.instance == 0) continue;
    // The time is written outright on each draw, so the pose depends on the time passed in and not
    // on how many frames have gone by.
    InstanceAt(slot.instance).players[0].time = time;
    MotionUpdateAndPose(slot.instance, 0.0f, 1.0f);
    // Each slot has four parameter numbers: slot 1 uses 0xE004 for the side's package and 0xE006
    // for its own. Slot 2 has no side and always takes its own, at 0xE00A.
    const uint32_t parameter = 0xE000u + 4u * static_cast<uint32_t>(s);
    if (sided && s < kTransitionSides)
      TaskSetCurrentData(static_cast<uint32_t>(w.side_data[s]), parameter);
    else
      TaskSetCurrentData(static_cast<uint32_t>(slot.package_data), parameter + kOwnPackage);
    QVR1_VIEW_PASS_CALL(HierDrawD, static_cast<uint32_t>(slot.instance));
    HierDrawC(static_cast<uint32_t>(slot.instance));
    ModelComputeWorld(slot.instance);
  }
}

// The set's view with the models shifted by `depth`, around `draw`.
template <typename Draw>
void InView(float depth, Draw draw) {
  SceneScreenCWork& w = *gSceneScreenCWork;
  // Returns before anything is pushed, so the matrix stack stays balanced when the set is not
  // ready.
  if (w.ready == 0) return;
  // Empties the queue of parts from earlier draws before the lights and the view change; the flush
  // at the end does the same for this set's parts.
  ModelQueueFlush();
  LightSetApply(gTransitionLightSet.address(), 0.0f, 0.0f);
  MatrixPush(0);
  ViewSetMatrix(rex::GuestAddressOf(&w.view_matrix));
  // The stored view already places the models 400 ahead of the camera, so a depth of 200 brings
  // them to 200 and one of -200 takes them out to 600.
  MatrixSetTranslationXYZ(0.0f, 0.0f, depth);
  draw();
  MatrixPop(1);
  ModelQueueFlush();
}

}  // namespace

// Uses the depth last stored, so the menu and still callbacks inherit whatever a battle callback
// or the set-up left there.
void TransitionModelDraw(int32_t sided, float time) {
  InView(gSceneScreenCWork->depth_offset, [&] { DrawModels(sided != 0, time); });
}

void TransitionModelDrawSided(float depth) {
  InView(depth, [] {
    // The previous mode word is put back after the models, so the change does not reach later
    // draws. Both swaps sit inside the callable and are skipped when the set is not ready.
    const uint32_t previous = DrawSwapModeWord(0, kSidedModeWord);
    DrawModels(true, 0.0f);
    DrawSwapModeWord(0, previous);
  });
}

void ModelTransitionBattleIn(float progress) {
  // The shift shrinks from 200 at progress 0 to 0 at 1, so full cover leaves the models at their
  // normal distance.
  if (WideScreen()) gSceneScreenCWork->depth_offset = kInDepth * (1.0f - progress);
  DrawSwitches& overlay = Overlay();
  overlay.side_bar_width = OverlayStrength(progress);
  // Clears the request word that ModelTransitionBattleOut raises, which lets the next exit run its
  // first-call branch again.
  if (progress <= 0.0f) {
    overlay.side_bar_request = 0;
    overlay.side_bar_textured = 1;
    overlay.side_bar_texture = 1;
  }
  ScreenFadeSet(0, 0);
  TransitionModelDraw(1, SweptTime(progress));
}

void ModelTransitionBattleOut(float progress) {
  // Negative here, so the models start farther away than normal and come nearer as progress rises.
  if (WideScreen()) gSceneScreenCWork->depth_offset = -kOutDepth * (1.0f - progress);
  DrawSwitches& overlay = Overlay();
  // The request word acts as a latch: the first call switches the overlay on and later calls only
  // update its width.
  if (overlay.side_bar_request == 0) {
    overlay.side_bar_width = 1.0f;
    overlay.side_bar_request = 1;
    overlay.side_bar_textured = 1;
    overlay.side_bar_texture = 1;
  }
  overlay.side_bar_width = OverlayStrength(progress);
  ScreenFadeSet(0, 0);
  TransitionModelDraw(0, SweptTime(progress));
  // The volume falls as the cover grows: 0.75 at a progress of 0.25, and silence at 1.
  SoundCalls().SoundCommandSetVolume(0, 1.0f - progress);
}

void ModelTransitionMenu(float progress) {
  ScreenFadeSet(0, 0);
  TransitionModelDraw(0, SweptTime(progress));
}

// Progress is ignored, but the parameter keeps the signature the same as the other callbacks'.
void ModelTransitionStill(float /*progress*/) {
  ScreenFadeSet(0, 0);
  TransitionModelDraw(0, 0.0f);
}

void ModelTransitionStillSided(float /*progress*/) {
  ScreenFadeSet(0, 0);
  TransitionModelDraw(1, 0.0f);
}

void ModelTransitionScaled(float progress) {
  ScreenFadeSet(0, 0);
  // Runs the motion forwards, opposite to SweptTime: a progress of 0.25 gives 15 here and 45
  // there.
  TransitionModelDraw(0, kTimeRange * progress);
}

void ModelTransitionSidedFade(float progress) {
  ScreenFadeSet(0, 0);
  // Progress itself is the depth, so over 0 to 1 the models move by one unit at most; the stored
  // depth offset is neither read nor changed.
  TransitionModelDrawSided(progress);
  ScreenFadeSet(0, 0);
}

REX_FUNC(TransitionModelDraw);
REX_FUNC(TransitionModelDrawSided);
REX_FUNC(ModelTransitionBattleIn);
REX_FUNC(ModelTransitionBattleOut);
REX_FUNC(ModelTransitionMenu);
REX_FUNC(ModelTransitionStill);
REX_FUNC(ModelTransitionStillSided);
REX_FUNC(ModelTransitionScaled);
REX_FUNC(ModelTransitionSidedFade);
