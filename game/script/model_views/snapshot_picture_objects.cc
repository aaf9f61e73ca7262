/*
 * Both creators hand the work and thread to EventObjectCreate and differ in the method table they
 * pass and in their result; the run method here is empty because being in the list is enough.
 */
#include "game/script/model_views/snapshot_picture_objects.h"

#include "game/script/engine/constants.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/model_views/constants.h"
#include "rex/cpu/registration.h"

uint32_t EventObjSnapshotCreate(uint32_t work, uint32_t thread) {
  EventObjectCreate(work, thread, kSnapshotObjectMethods);
  return 0;
}
REX_FUNC_AT(EventObjSnapshotCreate, 0x82151A80);

void EventObjSnapshotRun(uint32_t /*object*/) {}
REX_FUNC_AT(EventObjSnapshotRun, 0x82151B40);

uint32_t EventObjSlotCreate(uint32_t work, uint32_t thread) {
  EventObjectCreate(work, thread, kPictureObjectMethods);
  return kScriptContinue;
}
REX_FUNC_AT(EventObjSlotCreate, 0x821529F8);
