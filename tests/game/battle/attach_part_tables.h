// The attached parts' tables as a test fills them: a part's definition and
// the parts a character's variant gives a model slot.
#pragma once

#include <cstring>
#include <vector>

#include "game/battle/parts/attach_parts_records.h"
#include "game/core/tasks/stub_no_op.h"
#include "rex/cpu/guest_call.h"

namespace qvr1::testing {

// Definition `part` rooted at the node named `root`, starting in `state` (a task doing nothing by default).
inline AttachPartDef& DefineAttachPart(int32_t part, const char* root, uint32_t state = 0u) {
  AttachPartDef& def = gAttachPartDefs->defs[part];
  std::strncpy(def.root, root, sizeof(def.root) - 1);
  def.state = state != 0u ? state : rex::GuestAddressOfFunction<&StubNoOp>();
  return def;
}

// The parts of slot `slot` in the set of (character, variant).
inline void GiveAttachParts(int16_t character, int16_t variant, int32_t slot, const std::vector<int32_t>& parts) {
  AttachPartSlotParts& s = gAttachPartSets->sets[character * kAttachPartVariants + variant].slots[slot];
  s.count = static_cast<int32_t>(parts.size());
  for (size_t i = 0; i < parts.size() && i < kAttachPartsPerSlot; ++i) s.parts[i] = parts[i];
}

// Empties the definitions, the sets, the part blocks and the part task words.
inline void ClearAttachPartTables() {
  std::memset(static_cast<void*>(gAttachPartDefs.get()), 0, sizeof(AttachPartDefTable));
  std::memset(static_cast<void*>(gAttachPartSets.get()), 0, sizeof(AttachPartSetTable));
  std::memset(static_cast<void*>(gAttachPartWork.get()), 0, sizeof(AttachPartBlocks));
  std::memset(static_cast<void*>(gAttachPartTasks.get()), 0, sizeof(AttachPartTaskWords));
}

}  // namespace qvr1::testing
