// The fighters' skills: the table of skill records, and the two per-frame
// steps that turn a fighter's skill list into bonuses and timed effects.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kSkillTableEntries = 320;

// One skill of the loaded skill table (28 bytes; index = skill id).
struct SkillRecord {
  uint8_t unknown0[15];
  uint8_t kind;    // +15 the skill's effect, 0..27 counted by the fighter
  int8_t param_p;  // +16
  int8_t param_q;  // +17
  uint8_t unknown18[10];
};
REX_CHECK_OFFSET(SkillRecord, kind, 15);
REX_CHECK_OFFSET(SkillRecord, param_p, 16);
REX_CHECK_SIZE(SkillRecord, 28);

// The loaded skill table (kSkillTableEntries records), 0 while none is loaded.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSkillTable);

// The skill record of `id`; null (logged) for an id outside the table or without a table.
const SkillRecord* SkillRecordOf(int32_t id);

// Rebuilds the fighter's attack, defence and cost bonuses from its skills.
void FighterSkillBonuses(uint32_t fighter);
// Applies the fighter's timed skill effects.
void FighterSkillTick(uint32_t fighter);
