/*
 * Defines the global holding the work block's address and hands a shared reference over to the
 * block.
 */
#include "game/render/work/system_work.h"

#include "game/core/resources/shared_ref.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<uint32_t>, gSystemWork);

void SystemWorkSetShared(uint32_t work, uint32_t reference) {
  // Assigning before releasing keeps the object held throughout; afterwards the caller must not
  // release `reference` again.
  SharedPtrAssign(rex::GuestAddressOf(&SystemWorkAt(work).shared_stage_effect), reference);
  StdSharedRelease(rex::GuestPtr<SharedRef>(reference)->control);
}
REX_FUNC(SystemWorkSetShared);
