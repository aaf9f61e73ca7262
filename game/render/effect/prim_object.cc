/*
 * Supplies the shared behaviour of effect objects: construction, the base table and the operations
 * that effect classes can reuse. A class constructs the base and then stores its own table over
 * the base one, so calls through the first word reach its versions.
 */
#include "game/render/effect/prim_object.h"

#include "game/core/memory/deleting_destructor.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(rex::OperationTable<kPrimObjectOperations>, gPrimObjectTable);

namespace {
PrimObject& ObjectAt(uint32_t object) { return *rex::GuestPtr<PrimObject>(object); }

// Draw has no entry here, so an object must get a class's table before the chain draws it.
uint32_t BaseTable() {
  return rex::FillOperationTable(gPrimObjectTable, {rex::Operation<&PrimObjectDelete>(kPrimObjectDelete),
                                                    rex::Operation<&PrimObjectAttach>(kPrimObjectAttach),
                                                    rex::Operation<&PrimObjectRelease>(kPrimObjectRelease),
                                                    rex::Operation<&PrimObjectSetEnabled>(kPrimObjectSetEnabled),
                                                    rex::Operation<&PrimObjectIsEnabled>(kPrimObjectIsEnabled)});
}
}  // namespace

uint32_t PrimObjectConstruct(uint32_t object) {
  PrimObject& o = ObjectAt(object);
  o.table = BaseTable();
  o.enabled = 0;
  o.owner = 0;
  return object;
}

void PrimObjectDestroy(uint32_t object) { ObjectAt(object).table = BaseTable(); }

uint32_t PrimObjectDelete(uint32_t object, uint32_t flags) {
  return DeletingDestructor(object, flags, PrimObjectDestroy);
}

// Must run before PrimObjectDevice, which follows the owner to the group's renderer.
void PrimObjectAttach(uint32_t object, uint32_t owner) { ObjectAt(object).owner = owner; }

void PrimObjectRelease(uint32_t) {}

// The value is cut to its low byte, so 256 is stored as 0 and disables the object.
void PrimObjectSetEnabled(uint32_t object, uint32_t value) { ObjectAt(object).enabled = static_cast<uint8_t>(value); }

uint32_t PrimObjectIsEnabled(uint32_t object) { return ObjectAt(object).enabled; }

REX_FUNC(PrimObjectConstruct);
REX_FUNC(PrimObjectDestroy);
REX_FUNC(PrimObjectDelete);
REX_FUNC(PrimObjectAttach);
REX_FUNC(PrimObjectRelease);
REX_FUNC(PrimObjectSetEnabled);
REX_FUNC(PrimObjectIsEnabled);
