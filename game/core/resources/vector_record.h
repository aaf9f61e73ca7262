// The record of a guest vector: its elements lie from begin to end in a block
// of `heap` that reaches to capacity. The operations on it are the platform's
// (game/platform/system/guest_vector.h) and, for vectors of shared
// references, StdSharedVectorPushBack (shared_ref.h).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// [SharedRefVector] [WorkList]
struct GuestVector {
  rex::be<uint32_t> begin;
  rex::be<uint32_t> end;
  rex::be<uint32_t> capacity;  // [capacity_end] the end of the storage
  rex::be<uint32_t> heap;      // [owner] [allocator] the heap the storage comes from
};
REX_CHECK_OFFSET(GuestVector, capacity, 8);
REX_CHECK_SIZE(GuestVector, 16);
