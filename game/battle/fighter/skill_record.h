// A row of the loaded skill table: one skill's categories, variant, kind, card
// bits, draw weight and count cap. The screens read rows 0 to 279.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

struct SkillRecord {
  rex::be<uint32_t> categories;  // +0 bit b set: the skill belongs to category b
  uint8_t variant_bits;          // +4 the low three bits: the variant, 0 to 7
  uint8_t unused_5;              //
  uint8_t kind;                  // +6 0 to 4; 3 = a one-faced card
  uint8_t card_bits;             // +7 bits 4-5 the card's colour, bits 3 and 2 two card elements, bit 0 a grid mark
  uint8_t weight;                // +8 draw weight
  uint8_t count_cap;             // +9
  uint8_t unused_10[18];         //
};
REX_CHECK_OFFSET(SkillRecord, variant_bits, 4);
REX_CHECK_OFFSET(SkillRecord, kind, 6);
REX_CHECK_OFFSET(SkillRecord, card_bits, 7);
REX_CHECK_OFFSET(SkillRecord, count_cap, 9);
REX_CHECK_SIZE(SkillRecord, 28);

inline constexpr uint8_t kSkillKindOneFaced = 3;
inline int32_t SkillVariant(const SkillRecord& r) { return r.variant_bits & 7; }
inline int32_t SkillCardColour(const SkillRecord& r) { return (r.card_bits >> 4) & 3; }
