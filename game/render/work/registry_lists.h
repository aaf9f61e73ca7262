// The registry lists of the system work block: the registries of data blocks
// that own render resources, then the bound resource package and list E of
// the resources made from packages. Their services are system_work_lists.h.
#pragma once

#include <cstdint>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/core/tasks/texture_set.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

// A registry list: a vector of 32-bit values on the system heap.
struct WorkList {
  rex::be<uint32_t> begin;
  rex::be<uint32_t> end;
  rex::be<uint32_t> capacity_end;
  rex::gptr<MemHeap> allocator;  // the system heap
};
REX_CHECK_SIZE(WorkList, 16);

struct RegistryLists {
  WorkList a;  // relocated data files
  WorkList b;  // pool blocks and run-time texture sets
  WorkList c;  // battle effect and event blocks
  WorkList d;  // stage and effect data
  rex::gptr<TextureSetHeader> bound_package;
  SharedRefVector e;
};
REX_CHECK_SIZE(RegistryLists, 84);
