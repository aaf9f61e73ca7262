// What the attach point list of a fighter's motion event record must always
// be: well linked from its head, as long as its count, the free pointers
// exactly the other nodes, and the three kind counters the counts of its kinds.
#pragma once

#include <set>
#include <string>

#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/state/fighter_work.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

// The first fault of the list, or empty when it is sound.
inline std::string AttachListFault(const MotionEventState& s) {
  std::set<uint32_t> listed;
  int32_t kinds[3] = {0, 0, 0};
  uint32_t prev = 0;
  for (uint32_t node = s.attach_head; node != 0; node = rex::GuestPtr<AttachPoint>(node)->next) {
    const AttachPoint& n = *rex::GuestPtr<AttachPoint>(node);
    if (n.prev != prev || !listed.insert(node).second || listed.size() > kAttachPointNodes) {
      return "the list is broken at node " + std::to_string(node);
    }
    const uint16_t kind = rex::GuestPtr<AttachPointDesc>(n.desc)->kind;
    kinds[0] += kind == kAttachKind1 ? 1 : 0;
    kinds[1] += kind == kAttachKind4 ? 1 : 0;
    kinds[2] += kind == kAttachKind2 ? 1 : 0;
    prev = node;
  }
  if (static_cast<size_t>(s.attach_count) != listed.size()) {
    return "count " + std::to_string(s.attach_count) + " for a list of " + std::to_string(listed.size());
  }
  std::set<uint32_t> free;
  for (int32_t k = s.attach_count; k < kAttachPointNodes; ++k) free.insert(s.free_nodes[k]);
  for (int32_t k = 0; k < kAttachPointNodes; ++k) {
    const uint32_t node = rex::GuestAddressOf(&s.nodes[k]);
    if ((free.count(node) == 1) == (listed.count(node) == 1)) {
      return "node " + std::to_string(k) + " is both or neither free and listed";
    }
  }
  if (kinds[0] != s.kind1_count || kinds[1] != s.kind4_count || kinds[2] != s.kind2_count) {
    return "kind counters " + std::to_string(s.kind1_count) + "/" + std::to_string(s.kind4_count) + "/" +
           std::to_string(s.kind2_count) + " for kinds " + std::to_string(kinds[0]) + "/" + std::to_string(kinds[1]) +
           "/" + std::to_string(kinds[2]);
  }
  return {};
}

}  // namespace qvr1::testing
