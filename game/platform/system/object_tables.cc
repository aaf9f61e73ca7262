#include "game/platform/system/object_tables.h"

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "rex/cpu/registration.h"

void PlatformDispose(uint32_t object) { rex::GuestVirtualCall(object, 0, 1u); }
REX_FUNC(PlatformDispose);

void PlatformShare(uint32_t out, uint32_t object) {
  StdSharedFromPointer(out, object, rex::GuestAddressOfFunction<&PlatformDispose>());
}

void FreeWhenAsked(uint32_t object, uint32_t flags) {
  if (flags & 1) MemHeapFree(object);
}

uint32_t GpuObjectDelete(uint32_t object, uint32_t flags) {
  rex::Store<uint32_t>(object, GpuObjectTable());
  FreeWhenAsked(object, flags);
  return object;
}
REX_FUNC(GpuObjectDelete);

uint32_t PlatformObjectDelete(uint32_t object, uint32_t flags) {
  rex::Store<uint32_t>(object, PlatformObjectTable());
  FreeWhenAsked(object, flags);
  return object;
}
REX_FUNC(PlatformObjectDelete);

REX_GLOBAL(OperationTable<1>, gGpuObjectTable);
REX_GLOBAL(OperationTable<1>, gPlatformObjectTable);

uint32_t GpuObjectTable() { return FillOperationTable<&GpuObjectDelete>(gGpuObjectTable); }
uint32_t PlatformObjectTable() { return FillOperationTable<&PlatformObjectDelete>(gPlatformObjectTable); }
