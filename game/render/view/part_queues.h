// The two deferred part queues of the model drawing and their capacity. The
// queues are sized once by the display configuration at start-up; until then
// the capacity words hold kPartQueueUnset.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// An entry of a queue's table: {key, item}, 8 bytes.
inline constexpr uint32_t kPartQueueEntrySize = 8;
inline constexpr int32_t kPartQueueUnset = -1;

struct PartQueue {
  rex::be<int32_t> count;     // +0
  rex::be<uint32_t> entries;  // +4 table of capacity entries, 0 when none
};
REX_CHECK_SIZE(PartQueue, 8);

struct PartQueues {
  PartQueue queue[2];
};
REX_CHECK_SIZE(PartQueues, 16);

struct PartQueueCapacity {
  rex::be<int32_t> capacity[2];
};
REX_CHECK_SIZE(PartQueueCapacity, 8);

REX_DECLARE_GLOBAL(PartQueues, gPartQueues);
REX_DECLARE_GLOBAL(PartQueueCapacity, gPartQueueCapacity);

// Sets both capacity words to kPartQueueUnset; run by the global-object
// initialisers before the display configuration.
void PartQueuesConstruct();
