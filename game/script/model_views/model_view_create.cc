/*
 * Prepares a model slot for drawing and queues its draw object, with one routine serving all three
 * kinds. The wrappers differ only in the kind and in the method table handed to EventObjectCreate.
 * The lights are evaluated before the view's direction is set, because the direction is read from
 * the light set they fill.
 */
#include "game/script/model_views/model_view_create.h"

#include "game/script/command_helpers/empty_slot.h"
#include "game/script/engine/script_records.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/model_views/constants.h"
#include "game/script/model_views/model_view_kinds.h"
#include "game/script/model_views/model_views.h"
#include "rex/cpu/registration.h"

namespace {

uint32_t ModelViewCreate(ModelViewKind kind, uint32_t methods, uint32_t work_address, uint32_t thread) {
  const ScriptTaskWork& work = ScriptWorkAt(work_address);
  EventModelSlot* slot = ModelViewSlotOf(work);
  if (slot == nullptr) return 0;
  // An empty slot leaves through the restart, while a loaded slot that lacks this kind's model
  // merely queues nothing this frame.
  if (!EventModelSlotLoaded(*slot)) return EventSlotEmptyRestart(thread);
  if (ModelViewModel(kind, *slot) == 0) return 0;
  if (kind == ModelViewKind::kInstance && slot->motion_started != 0) ModelViewPoseBlendStep(*slot);
  ModelViewEvaluateLights(kind, *slot);
  // The set's address serves as the vector, so its first four floats become the direction. At
  // light radius 0.0 these are whatever an earlier evaluation left.
  EventModelViewSetDirection(gEventModelViews.address(), work.context, work.object_slot, gEventLightSet.address());
  EventObjectCreate(work_address, thread, methods);
  // Cleared only at the end, so a frame that returns early keeps the mark for the next one.
  if (kind == ModelViewKind::kInstance) slot->motion_started = 0;
  return 0;
}

}  // namespace

uint32_t EventObjInstanceViewCreate(uint32_t work, uint32_t thread) {
  return ModelViewCreate(ModelViewKind::kInstance, kInstanceViewMethods, work, thread);
}
REX_FUNC_AT(EventObjInstanceViewCreate, 0x82151B60);

uint32_t EventObjTrackedViewCreate(uint32_t work, uint32_t thread) {
  return ModelViewCreate(ModelViewKind::kTracked, kTrackedViewMethods, work, thread);
}
REX_FUNC_AT(EventObjTrackedViewCreate, 0x82152078);

uint32_t EventObjPlainViewCreate(uint32_t work, uint32_t thread) {
  return ModelViewCreate(ModelViewKind::kPlain, kPlainViewMethods, work, thread);
}
REX_FUNC_AT(EventObjPlainViewCreate, 0x821523E8);
