/*
 * Ties the platform object's life to a shared reference and empties the global one. An object
 * given to SystemObjectMakeShared is freed by its dispose routine, while gSystem is only
 * overwritten with an empty object and its storage stays.
 */
#include "game/framework/system_shared.h"

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/framework/global_initialisers.h"
#include "game/platform/system/system_object.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

uint32_t SystemObjectMakeShared(uint32_t reference, uint32_t object) {
  StdSharedFromPointer(reference, object, rex::GuestAddressOfFunction<SystemObjectControlDispose>());
  StubNoOp();
  return reference;
}

void SystemObjectControlDispose(uint32_t object) {
  if (object == 0) return;
  // The components go first, while the memory that holds their references is still allocated.
  SystemObjectRelease(object);
  MemHeapFree(object);
}

void SystemGlobalClear() {
  rex::GuestLocal<SystemObject> empty;
  SystemObjectAssign(gSystem.address(), empty.address());
  SystemObjectRelease(empty.address());
}

REX_FUNC(SystemObjectMakeShared);
REX_FUNC(SystemObjectControlDispose);
REX_FUNC(SystemGlobalClear);
