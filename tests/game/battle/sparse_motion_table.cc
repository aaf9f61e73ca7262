/*
 * Builds a motion table of 0x200 action slots in a new guest file and points the chosen slots at
 * one shared entry.
 */
#include "tests/game/battle/sparse_motion_table.h"

#include "game/battle/fighter_core/action_data.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

uint32_t MotionTableWith(std::unique_ptr<GuestFile>& file, const std::vector<uint32_t>& with) {
  constexpr uint32_t kActions = 0x200;
  file = std::make_unique<GuestFile>(0x2000);
  const uint32_t table = file->Take(sizeof(MotionTable));
  const uint32_t list = file->Take(4 * kActions);
  const uint32_t entry = file->Take(sizeof(ActionEntry));
  auto& t = *rex::GuestPtr<MotionTable>(table);
  t.action_count = static_cast<int32_t>(kActions);
  t.actions = list;
  // Each id must be below 0x200; id 3 writes the word at list + 12.
  for (const uint32_t a : with) rex::Store<uint32_t>(list + 4 * a, entry);
  return table;
}

}  // namespace qvr1::testing
