#include "game/frontend/skill_draw.h"

#include <algorithm>
#include <iterator>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/math/guest_float.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kDrawNeverVariant = 7;
constexpr uint32_t kDrawFallbackDrops = 1u << 3;  // the second pass leaves kind 3 out
// The weight factor of counts 1 to 9: floats of the game image; a count of 0 weighs 1.0.
constexpr uint32_t kDrawFactorAddresses[] = {0x82000978, 0x820009F8, 0x820009D8, 0x8201B1EC, 0x8201CD48,
                                             0x820007D4, 0x82024648, 0x820009FC, 0x82000A00};

// A count of 10 or more (only the second pass sees one) weighs as a count of 9.
float DrawFactor(uint8_t count) {
  if (count == 0) return 1.0f;
  const uint32_t index = std::min<uint32_t>(count, std::size(kDrawFactorAddresses)) - 1;
  return rex::Load<float>(kDrawFactorAddresses[index]);
}

// The weight truncated toward zero as the game converts it: NaN gives 0x80000000, a value too large 0x7FFFFFFF.
int32_t DrawWeight(const SkillRecord& record, uint8_t count) {
  return qvr1::gf::ToInt32Saturating(static_cast<float>(record.weight) * DrawFactor(count));
}

struct DrawPass {
  uint32_t kind_mask;
  bool capped;  // the first pass leaves out skills at their count cap
};

bool DrawEligible(const SkillRecord& record, uint8_t count, uint32_t unlocked, DrawPass pass) {
  const uint32_t kind = record.card_kind;
  if (kind >= 32 || (pass.kind_mask & (1u << kind)) == 0) return false;
  if (record.categories != 0 && (record.categories & unlocked) == 0) return false;
  if (pass.capped && count >= record.count_cap) return false;
  return SkillVariant(record) != kDrawNeverVariant;
}

uint32_t DrawTotal(const SkillRecord* table, const uint8_t* counts, uint32_t unlocked, DrawPass pass) {
  uint32_t total = 0;
  for (int32_t i = 0; i < kSkillDrawSkills; ++i) {
    if (DrawEligible(table[i], counts[i], unlocked, pass))
      total += static_cast<uint32_t>(DrawWeight(table[i], counts[i]));
  }
  return total;
}

int32_t DrawWalk(const SkillRecord* table, const uint8_t* counts, uint32_t unlocked, DrawPass pass, uint32_t total) {
  int32_t rest = static_cast<int32_t>(RandomBits(32) % total);
  for (int32_t i = 0; i < kSkillDrawSkills; ++i) {
    if (!DrawEligible(table[i], counts[i], unlocked, pass)) continue;
    rest = static_cast<int32_t>(static_cast<uint32_t>(rest) - static_cast<uint32_t>(DrawWeight(table[i], counts[i])));
    if (rest < 0) return i;
  }
  return kSkillDrawNone;  // a total that wrapped past 32 bits
}

}  // namespace

int32_t SkillDrawPick(uint32_t kind_mask, uint32_t unlocked, const uint8_t* counts) {
  if (*gSkillTable == 0) {
    rex::log::Get("frontend").error("skill draw: no skill table is loaded; no skill is drawn");
    return kSkillDrawNone;
  }
  const auto* table = rex::GuestPtr<SkillRecord>(*gSkillTable);
  DrawPass pass{kind_mask, true};
  uint32_t total = DrawTotal(table, counts, unlocked, pass);
  if (total == 0) {
    pass = DrawPass{kind_mask & ~kDrawFallbackDrops, false};
    total = DrawTotal(table, counts, unlocked, pass);
  }
  // Nothing to draw from in either pass: no division by a total of 0.
  if (total == 0) return kSkillDrawNone;
  return DrawWalk(table, counts, unlocked, pass, total);
}
