// Reading the weighted draw's reference lines: the nine weight factors of
// counts 1 to 9 (float bits in hex), stored at their image addresses, and the
// 280 skills as KIND,VARIANT,WEIGHT,CAP,CATEGORIES(hex),COUNT into a skill
// table and owned counts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/frontend/skill_draw.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

// The image's weight factors of counts 1 to 9, in order.
inline constexpr uint32_t kDrawFactorWords[] = {0x82000978, 0x820009F8, 0x820009D8, 0x8201B1EC, 0x8201CD48,
                                                0x820007D4, 0x82024648, 0x820009FC, 0x82000A00};

inline void ReadDrawFactors(std::istream& words) {
  for (const uint32_t address : kDrawFactorWords) {
    std::string word;
    words >> word;
    rex::Store<uint32_t>(address, static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
  }
}

inline void ReadDrawSkills(std::istream& words, uint32_t table, uint8_t* counts) {
  for (int32_t i = 0; i < kSkillDrawSkills; ++i) {
    std::string word;
    words >> word;
    uint32_t kind, variant, weight, cap, categories, count;
    ASSERT_EQ(std::sscanf(word.c_str(), "%u,%u,%u,%u,%x,%u", &kind, &variant, &weight, &cap, &categories, &count), 6);
    SkillRecord& skill = rex::GuestPtr<SkillRecord>(table)[i];
    skill.card_kind = static_cast<uint8_t>(kind);
    skill.variant_bits = static_cast<uint8_t>(variant);
    skill.weight = static_cast<uint8_t>(weight);
    skill.count_cap = static_cast<uint8_t>(cap);
    skill.categories = categories;
    counts[i] = static_cast<uint8_t>(count);
  }
}

}  // namespace qvr1::testing
