/*
 * Keeps the table of model views, one row per script context, which the script commands change and
 * the 3D pass reads. The per-view operations find their entry through EventModelViewAt, which
 * refuses a bad index, so they do nothing or return 0 in that case. Binding a slot clears the
 * marks of the once-per-binding steps, which makes the pass run them again. State, kind and the
 * hidden flag are separate fields, and drawing depends on all three.
 */
#include "game/script/model_views/model_views.h"

#include <cstring>

#include "game/core/math/vec4.h"
#include "game/script/model_views/model_materials.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(EventModelViews, gEventModelViews, 0x8230A2B0);

namespace {

// Constants of the game image: the scene vector's y and the pass defaults.
constexpr uint32_t kSceneVectorYAddress = 0x820007C8;
constexpr uint32_t kRenderADefaultAddress = 0x8201B1C0;
constexpr uint32_t kRenderBDefaultAddress = 0x820007D0;
// The pass loads this same address when it puts the draw parameter back, so after a reset it
// renders with the value it restores.
constexpr uint32_t kDrawParamDefaultAddress = 0x8201B208;
constexpr uint32_t kDirectionYAddress = 0x820009E8;

float ImageFloat(uint32_t address) { return rex::Load<float>(address); }

}  // namespace

EventModelView* EventModelViewAt(uint32_t views, uint32_t context, int32_t index) {
  // Only the index is checked. The context's slot must already be a valid row number, since it is
  // multiplied into the entry's position.
  if (index < 0 || index >= kEventModelViewsPerContext) {
    rex::log::Get("script").error("model view {} does not exist (0..{}); the view operation is refused", index,
                                  kEventModelViewsPerContext - 1);
    return nullptr;
  }
  const int32_t slot = rex::GuestPtr<ScriptContext>(context)->slot;
  return &rex::GuestPtr<EventModelViews>(views)->entries[kEventModelViewsPerContext * slot + index];
}

// State and kind are left alone, so a show or a kind set before the binding still holds after it.
void EventModelViewSet(uint32_t views, uint32_t context, int32_t index, uint32_t model_slot) {
  EventModelView* view = EventModelViewAt(views, context, index);
  if (view == nullptr) return;
  view->model_slot = model_slot;
  view->name_checked = 0;
  view->prepared = 0;
  view->hidden = 0;
}
REX_FUNC_AT(EventModelViewSet, 0x82156E98);

// Leaves the name mark, the hidden flag and the kind. The next EventModelViewSet clears the first
// two, but the kind stays until it is set again.
void EventModelViewClear(uint32_t views, uint32_t context, int32_t index) {
  EventModelView* view = EventModelViewAt(views, context, index);
  if (view == nullptr) return;
  view->model_slot = 0;
  view->state = kEventViewBound;
  view->prepared = 0;
}
REX_FUNC_AT(EventModelViewClear, 0x82156F00);

void EventModelViewShow(uint32_t views, uint32_t context, int32_t index, uint8_t shown) {
  EventModelView* view = EventModelViewAt(views, context, index);
  // Zero gives the hidden state and not state 0, so the view stops counting as loading and the
  // pass no longer toggles its materials.
  if (view != nullptr) view->state = shown != 0 ? kEventViewShown : kEventViewHidden;
}
REX_FUNC_AT(EventModelViewShow, 0x82156F50);

int32_t EventModelViewIsShown(uint32_t views, uint32_t context, int32_t index) {
  const EventModelView* view = EventModelViewAt(views, context, index);
  // A show may come before the binding, so the state alone is not enough. The hidden flag is not
  // looked at: a view with it set still counts as shown here, though the pass skips it.
  if (view == nullptr || view->model_slot == 0) return 0;
  return view->state == kEventViewShown || view->state == kEventViewShownByName ? 1 : 0;
}
REX_FUNC_AT(EventModelViewIsShown, 0x82156F80);

int32_t EventModelViewIsLoading(uint32_t views, uint32_t context, int32_t index) {
  const EventModelView* view = EventModelViewAt(views, context, index);
  // Loading here means bound with no show or hide decided yet; whether the model's data has
  // arrived is not tested.
  return view != nullptr && view->model_slot != 0 && view->state == kEventViewBound ? 1 : 0;
}
REX_FUNC_AT(EventModelViewIsLoading, 0x82157038);

void EventModelViewSetKind(uint32_t views, uint32_t context, int32_t index, int32_t kind) {
  EventModelView* view = EventModelViewAt(views, context, index);
  if (view != nullptr) view->kind = kind;
}
REX_FUNC_AT(EventModelViewSetKind, 0x82157078);

void EventModelViewSetHidden(uint32_t views, uint32_t context, int32_t index, uint8_t hidden) {
  EventModelView* view = EventModelViewAt(views, context, index);
  if (view != nullptr) view->hidden = hidden;
}
REX_FUNC_AT(EventModelViewSetHidden, 0x82157098);

void EventModelViewSetDirection(uint32_t views, uint32_t context, int32_t index, uint32_t vector) {
  EventModelView* view = EventModelViewAt(views, context, index);
  if (view == nullptr) return;
  view->direction = *rex::GuestPtr<Vec4>(vector);
  // The y is replaced before the normalizing, so the result has length 1. Done afterwards, the
  // length would depend on the constant. Only x and z of the given vector steer the direction.
  view->direction.y = ImageFloat(kDirectionYAddress);
  const uint32_t direction = rex::GuestAddressOf(&view->direction);
  VecNormalizeTo(direction, direction);
}
REX_FUNC_AT(EventModelViewSetDirection, 0x821570B8);

void EventModelViewSetMaterialsShown(uint32_t views, uint32_t context, int32_t index, uint32_t value) {
  const EventModelView* view = EventModelViewAt(views, context, index);
  if (view == nullptr) return;
  // EventModelTreeOf reads through the slot's address, so an unbound view gets an empty tree
  // instead and ends in the same log line as an unloaded model.
  const EventModelTree tree = view->model_slot != 0 ? EventModelTreeOf(view->model_slot) : EventModelTree{0, 0};
  if (tree.root == 0) {
    rex::log::Get("script").error("model view {} has no loaded model; its materials are left as they are", index);
    return;
  }
  // Takes effect at once on the loaded materials. If the view is still in state 0 and not
  // prepared, the next pass toggles by name on top of this.
  for (int32_t j = 0; j < tree.alternatives; ++j) EventModelSetMaterialsShown(tree.root, j, value);
}
REX_FUNC_AT(EventModelViewSetMaterialsShown, 0x82156FC8);

void EventModelViewsReset(uint32_t views) {
  EventModelViews& block = *rex::GuestPtr<EventModelViews>(views);
  // A zeroed entry is an unbound view of kind 0 in state 0 with no marks set, so the pass passes
  // over it.
  std::memset(static_cast<void*>(block.entries), 0, sizeof(block.entries));
  block.scene_vector = Vec4{0.0f, ImageFloat(kSceneVectorYAddress), 0.0f, 0.0f};
  block.light_set = 0;
  block.render_a = ImageFloat(kRenderADefaultAddress);
  block.render_b = ImageFloat(kRenderBDefaultAddress);
  block.draw_param = ImageFloat(kDrawParamDefaultAddress);
  block.system_flag = 0;
}
REX_FUNC_AT(EventModelViewsReset, 0x82156E08);
