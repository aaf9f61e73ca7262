// The registry lists of the system work block: the registries of data blocks
// that own render resources (vectors of 32-bit values on the system heap), then
// the bound resource package and list E of the resources made from packages (a
// vector of shared references). Their services are system_work_lists.h.
#pragma once

#include <cstdint>

#include "game/core/resources/vector_record.h"
#include "game/core/tasks/texture_set.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

struct RegistryLists {
  GuestVector a;  // relocated data files
  GuestVector b;  // pool blocks and run-time texture sets
  GuestVector c;  // battle effect and event blocks
  GuestVector d;  // stage and effect data
  rex::gptr<TextureSetHeader> bound_package;
  GuestVector e;
};
REX_CHECK_SIZE(RegistryLists, 84);
