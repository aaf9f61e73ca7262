/*
 * Draws the model of a queued event object between a set-up and a matching undo of blend mode,
 * render float, region switches and matrix. The slot is looked up again from the object's work
 * area when the list runs, so the draw uses the slot's values of that moment and not those of the
 * create function. The three run methods differ only in the kind they pass.
 */
#include "game/script/model_views/model_view_draw.h"

#include "game/core/math/matrix_stack.h"
#include "game/model/data/model_file.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/work/system_work.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/model_views/model_view_blend.h"
#include "game/script/model_views/model_view_kinds.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/script/model_views/model_views.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

void DrawModel(ModelViewKind kind, const EventModelSlot& slot) {
  // Each kind hands a different record to its own draw routine: the posed instance, the
  // track-state table, or the nodes of the plain model's data.
  switch (kind) {
    case ModelViewKind::kInstance:
      return HierDrawC(slot.instance);
    case ModelViewKind::kTracked:
      return HierDrawB(slot.track_states);
    case ModelViewKind::kPlain:
      return HierDrawA(rex::GuestPtr<ModelData>(slot.plain_data)->nodes.address());
  }
}

// Sets the system-work switches of a drawing model view: the region draw
// switch while its view is still loading, the global one (instance and tracked
// views) while it is shown.
void SetRegionSwitches(ModelViewKind kind, const ScriptTaskWork& work, uint8_t value) {
  const uint32_t views = gEventModelViews.address();
  DrawSwitches& switches = SystemWorkAt(SystemWorkBlock()).switches;
  // Loading means state 0 and shown means state 1 or 2, so at most one of the two switches is
  // written per call. The closing call with 0 repeats these tests, so the view's state must not
  // change in between or a switch would stay at 1.
  if (EventModelViewIsLoading(views, work.context, work.object_slot) != 0) switches.region_enable_draw = value;
  if (kind != ModelViewKind::kPlain && EventModelViewIsShown(views, work.context, work.object_slot) != 0) {
    switches.region_enable_global = value;
  }
}

void ModelViewDraw(ModelViewKind kind, uint32_t object) {
  const ScriptTaskWork& work = ScriptWorkAt(rex::GuestPtr<EventObject>(object)->work);
  const EventModelSlot* found = ModelViewSlotOf(work);
  if (found == nullptr) return;
  const EventModelSlot& slot = *found;
  const bool instance = kind == ModelViewKind::kInstance;
  // Runs before the blend mode, render float and placement are set, so none of them applies to
  // this call.
  if (instance && work.attach != 0) QVR1_VIEW_PASS_CALL(HierDrawD, static_cast<uint32_t>(slot.instance));
  // The light set is shared by all model views, so another view may have refilled it since this
  // one's create function ran.
  ModelViewEvaluateLights(kind, slot);
  // Kept in a local so that the leave releases the bits of the mode that was entered, even if the
  // slot's mode changes during the draw.
  const int32_t mode = slot.blend_mode;
  const uint32_t saved_mode_word = ModelViewBlendEnter(kind, slot);
  const float adjust = instance ? static_cast<float>(slot.adjust) : 0.0f;
  // An adjust of 0.0 leaves the render float alone. Any other value is followed by a reset to 0.0,
  // not to the float's earlier value.
  if (adjust != 0.0f) gRenderStateParams->a = adjust;
  SetRegionSwitches(kind, work, 1);
  // Decided once, so that the push and the pop stay paired.
  const bool placed = instance && slot.has_placement != 0;
  if (placed) MatrixPush(rex::GuestAddressOf(&slot.placement));
  ModelViewSetDrawData(slot);
  DrawModel(kind, slot);
  if (adjust != 0.0f) gRenderStateParams->a = 0.0f;
  SetRegionSwitches(kind, work, 0);
  if (placed) MatrixPop(1);
  ModelViewBlendLeave(kind, mode, saved_mode_word);
}

}  // namespace

void EventObjInstanceViewDraw(uint32_t object) { ModelViewDraw(ModelViewKind::kInstance, object); }
REX_FUNC_AT(EventObjInstanceViewDraw, 0x82151D40);

void EventObjTrackedViewDraw(uint32_t object) { ModelViewDraw(ModelViewKind::kTracked, object); }
REX_FUNC_AT(EventObjTrackedViewDraw, 0x821521F8);

void EventObjPlainViewDraw(uint32_t object) { ModelViewDraw(ModelViewKind::kPlain, object); }
REX_FUNC_AT(EventObjPlainViewDraw, 0x82152568);
