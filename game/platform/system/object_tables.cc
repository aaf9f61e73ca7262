/*
 * Supplies the deleting destructors and one-slot operation tables of two base classes, and the
 * disposer that shared references to platform objects run through slot 0.
 */
#include "game/platform/system/object_tables.h"

#include "game/core/resources/shared_ref.h"
#include "rex/cpu/registration.h"

void PlatformDispose(uint32_t object) { rex::GuestVirtualCall(object, 0, 1u); }
REX_FUNC(PlatformDispose);

void PlatformShare(uint32_t out, uint32_t object) {
  StdSharedFromPointer(out, object, rex::GuestAddressOfFunction<&PlatformDispose>());
}

uint32_t GpuObjectDelete(uint32_t object, uint32_t flags) {
  // The body only writes the base table back into the object's first word; DeletingDestructor then
  // acts on the flags.
  return DeletingDestructor(object, flags, [](uint32_t object) { rex::Store<uint32_t>(object, GpuObjectTable()); });
}
REX_FUNC(GpuObjectDelete);

uint32_t PlatformObjectDelete(uint32_t object, uint32_t flags) {
  return DeletingDestructor(object, flags,
                            [](uint32_t object) { rex::Store<uint32_t>(object, PlatformObjectTable()); });
}
REX_FUNC(PlatformObjectDelete);

REX_GLOBAL(rex::OperationTable<1>, gGpuObjectTable);
REX_GLOBAL(rex::OperationTable<1>, gPlatformObjectTable);

uint32_t GpuObjectTable() { return rex::FillOperationTable<&GpuObjectDelete>(gGpuObjectTable); }
uint32_t PlatformObjectTable() { return rex::FillOperationTable<&PlatformObjectDelete>(gPlatformObjectTable); }
