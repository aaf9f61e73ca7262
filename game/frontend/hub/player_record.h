// The player record as the menu hub's screens read it: the save record
// (SaveRecord, 880 bytes) with the typed view of its block at +194, the
// character last shown in the loadout editor and the seven-slot skill loadout
// of each of the 23 characters. Its other fields keep the save record's names:
// +184 the points, +188 the unlock mask [fighter_mask], +159 and +160 the
// shop's prize bytes [short_list_highest, ring_extra_item], +530 the owned
// count of each skill id [params_progress], which holds ids 0 to 279.
#pragma once

#include <cstdint>

#include "game/scene/flow/records/save_record.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

inline constexpr int32_t kHubCharacters = 23;
inline constexpr int32_t kLoadoutSlots = 7;
inline constexpr int16_t kLoadoutEmpty = -1;  // skill id 0 is a skill; an empty slot holds -1
inline constexpr int32_t kOwnedSkillIds = static_cast<int32_t>(kProgressRawBytes);

// [progress_extra] The save record's block at +194.
struct PlayerLoadouts {
  rex::be<int16_t> character;                                // +0 (+194) 0 to 22
  rex::be<int16_t> loadouts[kHubCharacters][kLoadoutSlots];  // +2 (+196) skill ids, filled slots first
};
REX_CHECK_OFFSET(PlayerLoadouts, loadouts, 2);
REX_CHECK_SIZE(PlayerLoadouts, kProgressExtraBytes);
static_assert(offsetof(SaveRecord, progress_extra) == 194);

// The loadout block of the player record at `record`.
inline PlayerLoadouts& PlayerLoadoutsOf(uint32_t record) {
  return *rex::GuestPtr<PlayerLoadouts>(record + offsetof(SaveRecord, progress_extra));
}
