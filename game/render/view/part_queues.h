// The two deferred part queues of the model drawing [gModelQueue,
// gModelQueueSecond] and their capacity. The queues are sized once by the
// display configuration at start-up; until then the capacity words hold
// kPartQueueUnset. The draw state's reset empties both every frame; the model
// code (game/model/draw) adds to them and flushes the first.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// An entry of a queue's table: {key, item}, 8 bytes.
inline constexpr uint32_t kPartQueueEntrySize = 8;
inline constexpr int32_t kPartQueueUnset = -1;

// An entry of a queue's table.
struct PartQueueEntry {
  rex::be<int32_t> key;    // larger keys are drawn first
  rex::be<uint32_t> item;  // the queued part's record in the draw scratch area
};
REX_CHECK_SIZE(PartQueueEntry, kPartQueueEntrySize);

struct PartQueue {
  rex::be<int32_t> count;             // +0 entries in use [gModelQueueCount]
  rex::gptr<PartQueueEntry> entries;  // +4 table of capacity entries, 0 when none [table]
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
