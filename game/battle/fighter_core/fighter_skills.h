// The fighters' skills: the table of skill records, and the two per-frame
// steps that turn a fighter's skill list into bonuses and timed effects.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kSkillTableEntries = 320;

// One skill of the loaded skill table (28 bytes; index = skill id). The
// screens read rows 0 to 279: categories, variant, card kind and bits, draw
// weight and count cap; the fighter reads the effect kind and its parameters.
struct SkillRecord {
  rex::be<uint32_t> categories;  // +0 bit b set: the skill belongs to category b
  uint8_t variant_bits;          // +4 the low three bits: the variant, 0 to 7
  uint8_t group;                 // +5 the loadout's skill group
  uint8_t card_kind;             // +6 [kind] 0 to 4: the grid row on a category page; 3 = a one-faced card
  uint8_t card_bits;             // +7 bits 4-5 the card's colour, bits 3 and 2 two card elements, bit 0 a grid mark
  uint8_t weight;                // +8 draw weight
  uint8_t count_cap;             // +9
  uint8_t unused_10[2];
  rex::be<uint16_t> prerequisite;  // +12 the skill the loadout needs before this one
  uint8_t unused_14;
  uint8_t kind;    // +15 the skill's effect, 0..27 counted by the fighter
  int8_t param_p;  // +16
  int8_t param_q;  // +17
  uint8_t unused_18;
  uint8_t use_sound_off;  // +19 0: sound 39 plays when a queued action uses the skill
  uint8_t unused_20[4];
  rex::be<uint32_t> price;  // +24 in the shop's points, 0 for the price of its colour class
};
REX_CHECK_OFFSET(SkillRecord, variant_bits, 4);
REX_CHECK_OFFSET(SkillRecord, card_kind, 6);
REX_CHECK_OFFSET(SkillRecord, card_bits, 7);
REX_CHECK_OFFSET(SkillRecord, group, 5);
REX_CHECK_OFFSET(SkillRecord, count_cap, 9);
REX_CHECK_OFFSET(SkillRecord, prerequisite, 12);
REX_CHECK_OFFSET(SkillRecord, kind, 15);
REX_CHECK_OFFSET(SkillRecord, param_p, 16);
REX_CHECK_OFFSET(SkillRecord, use_sound_off, 19);
REX_CHECK_OFFSET(SkillRecord, price, 24);
REX_CHECK_SIZE(SkillRecord, 28);

inline constexpr uint8_t kSkillKindOneFaced = 3;
inline int32_t SkillVariant(const SkillRecord& r) { return r.variant_bits & 7; }
inline int32_t SkillCardColour(const SkillRecord& r) { return (r.card_bits >> 4) & 3; }

// The loaded skill table (kSkillTableEntries records), 0 while none is loaded.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSkillTable);

// The skill record of `id`; null (logged) for an id outside the table or without a table.
const SkillRecord* SkillRecordOf(int32_t id);

// Rebuilds the fighter's attack, defence and cost bonuses from its skills.
void FighterSkillBonuses(uint32_t fighter);
// Applies the fighter's timed skill effects.
void FighterSkillTick(uint32_t fighter);
// How often `skill` stands in the fighter's skill list (0 without a list).
int32_t FighterCountSkill(uint32_t fighter, int16_t skill);

// The skill kinds the counting treats apart.
inline constexpr int32_t kSkillKindHeldA = 7;
inline constexpr int32_t kSkillKindHeldB = 11;
inline constexpr int32_t kSkillKindGaugeLocked = 26;
inline constexpr int32_t kSkillKindAllOwned = 27;
