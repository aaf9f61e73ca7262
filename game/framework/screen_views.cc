/*
 * Derives the screen-dependent fields of view records owned by other modules. A local table pairs
 * each record with a numerator and a choice of divisor, and a single loop fills them all. The
 * display width and height are divisors, so they must be set and non-zero before the call, and a
 * later change of size reaches the records only if this runs again.
 */
#include "game/framework/screen_views.h"

#include "game/battle/battle_fx_views.h"
#include "game/framework/constants.h"
#include "game/frontend/front_b_views.h"
#include "game/render/view/render_settings.h"
#include "game/scene/flow_control/flow_init.h"
#include "game/scene/scene_a_views.h"
#include "game/script/event_objects/event_views.h"
#include "game/ui/hub_views.h"
#include "game/ui/options_views.h"

namespace {

// How a record's cull scales are made: numerator / (K1 x size), or numerator / size.
struct ScreenView {
  rex::GuestGlobal<ViewParams>* record;
  float numerator;
  bool scaled_by_k1;
};

}  // namespace

void ScreenViewParamsWrite() {
  const ScreenView views[] = {
      {&gBattleFxViewParams, kViewScaleK2, true}, {&gFlowViewParams, kViewScaleK2, true},
      {&gHubViewParamsA, kViewScaleK2, false},    {&gHubViewParamsB, kViewScaleK2, true},
      {&gFrontBViewParams, kViewScaleK2, true},   {&gEventViewParams, kViewScaleK2, true},
      {&gOptionsViewParams, kViewScaleK2, true},  {&gSceneAViewParamsA, kViewScaleK3, true},
      {&gSceneAViewParamsB, kViewScaleK2, true},
  };
  const float width = *gFrameDisplayWidth;
  const float height = *gFrameDisplayHeight;
  const float scaled_width = kViewScaleK1 * width;
  const float scaled_height = kViewScaleK1 * height;
  for (const ScreenView& view : views) {
    // The first dereference reaches the global's handle, the second the record in guest memory.
    ViewParams& record = **view.record;
    record.extent_x = *gFrameExtentX;
    record.extent_y = *gFrameExtentY;
    // gHubViewParamsA alone divides by the plain size; the other records divide by K1 times the
    // size.
    record.cull_scale_x = view.numerator / (view.scaled_by_k1 ? scaled_width : width);
    record.cull_scale_y = view.numerator / (view.scaled_by_k1 ? scaled_height : height);
  }
}
