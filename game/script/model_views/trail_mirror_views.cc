/*
 * Creates and runs the draw objects of the trail and mirror views. ViewCreate checks the slot and
 * queues an object with the kind's method table; ViewDraw later gets the work back from that
 * object, looks the slot up again and draws the instance, with TrailPart or MirrorPart as the
 * kind's last step. The slot's motion_started flag ties pose blending to creation.
 */
#include "game/script/model_views/trail_mirror_views.h"

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/model/hier/hier_draw.h"
#include "game/script/command_helpers/empty_slot.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/model_views/constants.h"
#include "game/script/model_views/model_view_blend.h"
#include "game/script/model_views/model_view_kinds.h"
#include "game/script/model_views/trail_draw.h"
#include "game/script/model_views/trail_ring.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Both kinds draw the instance as the instance view does.
constexpr ModelViewKind kDrawnAs = ModelViewKind::kInstance;

uint32_t ViewCreate(uint32_t methods, uint32_t work_address, uint32_t thread) {
  EventModelSlot* slot = ModelViewSlotOf(ScriptWorkAt(work_address));
  if (slot == nullptr) return 0;
  // Tested before the instance: a slot that is not loaded restarts the context, while a loaded
  // slot without an instance merely queues nothing.
  if (!EventModelSlotLoaded(*slot)) return EventSlotEmptyRestart(thread);
  if (slot->instance == 0) return 0;
  if (slot->motion_started != 0) ModelViewPoseBlendStep(*slot);
  EventObjectCreate(work_address, thread, methods);
  // Cleared once the object is queued, so a further create call does not step the blend again
  // until the flag is set anew. The early returns above leave it set.
  slot->motion_started = 0;
  return 0;
}

void DrawInstance(const EventModelSlot& slot) {
  ModelViewSetDrawData(slot);
  HierDrawC(slot.instance);
}

void TrailPart(const ScriptTaskWork& work, const EventModelSlot& slot) {
  const uint32_t ring = rex::GuestAddressOf(&TrailRingOf(work.thread));
  // Recording comes first so that the ribbon's newest end lies at the model's present place; a
  // result of 0 means there is no usable position and skips the ribbon.
  if (TrailRecordPosition(ring, rex::GuestAddressOf(&slot)) != 0) TrailDraw(rex::GuestAddressOf(&work));
}

// A full matrix stack skips the mirrored draw rather than leave the current
// matrix mirrored and pop an entry that is not the view's.
void MirrorPart(const ScriptTaskWork& /*work*/, const EventModelSlot& slot) {
  if (MatrixPush(0) == 0) {
    rex::log::Get("script").error("the mirror view finds the matrix stack full; its mirrored model is not drawn");
    return;
  }
  MatrixScaleYFixed();
  DrawInstance(slot);
  // Brings back the matrix from before the scaling, so what is drawn next is not mirrored.
  MatrixPop(1);
}

// The run method of both kinds, with the kind's own part after the model's draw.
void ViewDraw(uint32_t object, void (*own_part)(const ScriptTaskWork&, const EventModelSlot&)) {
  const ScriptTaskWork& work = ScriptWorkAt(rex::GuestPtr<EventObject>(object)->work);
  const EventModelSlot* found = ModelViewSlotOf(work);
  // The object carries the work and not the slot, so the slot is looked up anew and may be absent
  // by now.
  if (found == nullptr) return;
  const EventModelSlot& slot = *found;
  if (work.attach != 0) QVR1_VIEW_PASS_CALL(HierDrawD, static_cast<uint32_t>(slot.instance));
  ModelViewEvaluateLights(kDrawnAs, slot);
  const int32_t mode = slot.blend_mode;
  // The mode read above and the word returned here both go to ModelViewBlendLeave, so leaving
  // matches the mode that was entered even if the slot's field changes during the draw.
  const uint32_t saved_mode_word = ModelViewBlendEnter(kDrawnAs, slot);
  DrawInstance(slot);
  // Runs before the blend mode is left, so the ribbon or the mirrored model is drawn inside the
  // same enter and leave pair.
  own_part(work, slot);
  ModelViewBlendLeave(kDrawnAs, mode, saved_mode_word);
}

}  // namespace

uint32_t EventObjTrailViewCreate(uint32_t work, uint32_t thread) { return ViewCreate(kTrailViewMethods, work, thread); }
REX_FUNC_AT(EventObjTrailViewCreate, 0x82154AC8);

uint32_t EventObjMirrorViewCreate(uint32_t work, uint32_t thread) {
  return ViewCreate(kMirrorViewMethods, work, thread);
}
REX_FUNC_AT(EventObjMirrorViewCreate, 0x82154E68);

void EventObjTrailViewDraw(uint32_t object) { ViewDraw(object, TrailPart); }
REX_FUNC_AT(EventObjTrailViewDraw, 0x82154C28);

void EventObjMirrorViewDraw(uint32_t object) { ViewDraw(object, MirrorPart); }
REX_FUNC_AT(EventObjMirrorViewDraw, 0x82154FC8);
