/*
 * Builds the per-character HUD table in guest memory from the constants and answers look-ups in
 * it. Everything is derived in one pass the first time StatusTablesGet is called, so code must
 * reach the table through that function and not through the global. Rows refer to their id lists
 * by guest address, and StatusListFind walks those lists.
 */
#include "game/battle/hud/status_tables.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "game/battle/battle_log.h"
#include "game/battle/hud/constants.h"
#include "game/battle/state/constants.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(StatusTables, gStatusTables);

namespace {

static_assert(hud_constants::kList1Length <= kStatusListCapacity && hud_constants::kList2Length <= kStatusListCapacity,
              "a character's lists fit their rows");

void StatusTablesFill(StatusTables& t) {
  namespace k = hud_constants;
  for (int32_t c = 0; c < kCharacterCount; ++c) {
    const int32_t base = kCharacterFirstFile[c];
    const int16_t special = static_cast<int16_t>(k::kSpecialSkillBase + c);
    t.file_ids[c] = base + k::kStatusImageFileOf;
    t.special_skill[c] = special;
    auto& list1 = t.lists[c][0];
    auto& list2 = t.lists[c][1];
    const std::array<int16_t, k::kList1Length> listed = k::StatusList1Of(c);
    std::copy(listed.begin(), listed.end(), std::begin(list1));
    const bool has_list2 =
        std::find(std::begin(k::kList2Characters), std::end(k::kList2Characters), c) != std::end(k::kList2Characters);
    // Each character has its own block of eight ids, so the step of 8 must not fall below the
    // list's length. The ids are written for every character; for those without a list 2 the count
    // of 0 below keeps them out of searches.
    for (int32_t i = 0; i < k::kList2Length; ++i) list2[i] = static_cast<int16_t>(k::kList2Base + 8 * c + i);
    StatusCharEntry& e = t.chars[c];
    e.portrait_file = base + k::kPortraitFileOf;
    e.command_file = base + k::kCommandListFileOf;
    e.mirror = 1;
    e.list1_count = k::kList1Length;
    // The address points into this same global table, so it stays valid as long as the table does.
    e.list1 = rex::GuestAddressOf(&list1[0]);
    e.list2_count = has_list2 ? k::kList2Length : 0;
    e.list2 = rex::GuestAddressOf(&list2[0]);
  }
  for (int32_t i = 0; i < kStatusCommonIdCount; ++i) t.common_ids[i] = k::kStatusCommonIds[i];
  t.filled = 1u;
}

}  // namespace

StatusTables& StatusTablesGet() {
  StatusTables& t = *gStatusTables;
  if (t.filled == 0u) StatusTablesFill(t);
  return t;
}

const StatusCharEntry* StatusCharEntryOf(int32_t character) {
  if (character < 0 || character >= kCharacterCount) {
    BattleLog().error("hud: character {} has no status row", character);
    return nullptr;
  }
  return &StatusTablesGet().chars[character];
}

// Returns the first match if an id occurs twice; a count of 0 reads nothing and gives -1.
int32_t StatusListFind(uint32_t list, int32_t count, int32_t id) {
  for (int32_t i = 0; i < count; ++i) {
    if (rex::Load<int16_t>(list + 2u * static_cast<uint32_t>(i)) == id) return i;
  }
  return -1;
}
