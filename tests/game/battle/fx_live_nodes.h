// The battle's effect nodes as a suite sees them: an empty pool, context and
// node lists to spawn into, and the nodes of the list not killed.
#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/state/node_pool.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

// Empties the node pool, the effect context and the node lists: a spawn makes its nodes from the pool's start.
inline void FxNodesEmpty() {
  NodePoolInit();
  FxContextClear();
  FxListsReset();
}

// The nodes of the list not killed, in list order.
inline std::vector<uint32_t> FxLiveNodes() {
  std::vector<uint32_t> nodes;
  const uint32_t tail = rex::GuestAddressOf(&gFxNodeList->tail);
  for (uint32_t n = gFxNodeList->head.next; n != tail; n = FxNodeAt(n).next) {
    if (FxNodeAt(n).update != kFxNodeDead) nodes.push_back(n);
  }
  return nodes;
}

}  // namespace qvr1::testing
