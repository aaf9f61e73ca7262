/*
 * Deletes an event object by handing DeletingDestructor the flags and a destroy step whose one
 * effect is to point `methods` at the base method table.
 */
#include "game/script/event_objects/event_object_delete.h"

#include "game/core/memory/deleting_destructor.h"
#include "game/script/engine/constants.h"
#include "game/script/event_objects/event_objects.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

uint32_t EventObjectDelete(uint32_t object, uint32_t flags) {
  return DeletingDestructor(object, flags, [](uint32_t doomed) {
    rex::GuestPtr<EventObject>(doomed)->methods = kEventObjectBaseMethodsAddress;
  });
}
REX_FUNC_AT(EventObjectDelete, 0x8214DEC0);
