// The HUD's per-character tables: the status files of each character, its
// two skill lists (the images of its status image file, list 2's first), the
// ids of the common status file and each character's special skill. One
// project table in guest memory, filled once from hud/constants.h.
#pragma once

#include <cstdint>

#include "game/battle/state/character_table.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kStatusCommonIdCount = 4;
inline constexpr int32_t kStatusListCapacity = 8;

// A character's row. [StatusCharEntry]
struct StatusCharEntry {
  rex::be<int32_t> portrait_file;  // +0 -1 none
  rex::be<int32_t> command_file;   // +4 -1 none
  rex::be<int32_t> mirror;         // +8 the right-side portrait is drawn mirrored
  rex::be<int32_t> list1_count;    // +12
  rex::be<uint32_t> list1;         // +16 s16 skill ids
  rex::be<int32_t> list2_count;    // +20
  rex::be<uint32_t> list2;         // +24 s16 skill ids
};
REX_CHECK_OFFSET(StatusCharEntry, list1_count, 12);
REX_CHECK_OFFSET(StatusCharEntry, list2, 24);
REX_CHECK_SIZE(StatusCharEntry, 28);

struct StatusTables {
  StatusCharEntry chars[kCharacterCount];                           // [gStatusCharTable]
  rex::be<int32_t> file_ids[kCharacterCount];                       // [gStatusFileIds] -1 none
  rex::be<int16_t> common_ids[kStatusCommonIdCount];                // [gStatusCommonIds]
  rex::be<int16_t> special_skill[kCharacterCount];                  // [gCharSpecialSkill]
  rex::be<int16_t> lists[kCharacterCount][2][kStatusListCapacity];  // the lists' ids
  rex::be<uint32_t> filled;
};
REX_DECLARE_GLOBAL(StatusTables, gStatusTables);

// The tables, filled the first time they are asked for.
StatusTables& StatusTablesGet();
// The row of `character`; null (logged) outside the table.
const StatusCharEntry* StatusCharEntryOf(int32_t character);
// Whether `id` is among the `count` s16 ids at `list`; its position, or -1.
int32_t StatusListFind(uint32_t list, int32_t count, int32_t id);
