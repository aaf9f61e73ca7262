// The computer opponent's records of both player slots answering from levels
// a test gives, without a data file: each slot's record points at its own
// level entry and at a character entry of near bound 100 and far bound 200.
// The records are cleared when the helper goes. The computer answers a
// fighter's questions only from control level 2 on, and under the
// battle-kind-4 lock from the battle's option bytes instead.
#pragma once

#include <cstdint>
#include <cstring>

#include "game/battle/com/com_ai_records.h"
#include "rex/memory/guest_access.h"
#include "tests/support/files/com_ai_data_builder.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::testing {

class ComAiLevelsGiven {
 public:
  explicit ComAiLevelsGiven(const ComAiLevelEntry& level = ComAiFlatLevel(0)) {
    Clear();
    ComAiCharEntry character{};
    character.near_bound = 100;
    character.far_bound = 200;
    std::memcpy(rex::GuestPtr<uint8_t>(CharacterAddress()), &character, kComAiCharEntrySize);
    for (int32_t slot = 0; slot < kComAiSlots; ++slot) {
      Level(slot) = level;
      ComAiRecord& r = Record(slot);
      r.level_entry = LevelAddress(slot);
      r.char_entry = CharacterAddress();
      r.plan = kComAiPlanNone;
    }
  }
  ~ComAiLevelsGiven() { Clear(); }
  ComAiLevelsGiven(const ComAiLevelsGiven&) = delete;
  ComAiLevelsGiven& operator=(const ComAiLevelsGiven&) = delete;

  ComAiLevelEntry& Level(int32_t slot) { return *rex::GuestPtr<ComAiLevelEntry>(LevelAddress(slot)); }
  static ComAiRecord& Record(int32_t slot) { return gComAiRecords->slots[slot]; }

 private:
  static void Clear() { std::memset(rex::GuestPtr<uint8_t>(gComAiRecords.address()), 0, sizeof(ComAiRecords)); }
  uint32_t LevelAddress(int32_t slot) const {
    return entries_.address() + static_cast<uint32_t>(slot) * static_cast<uint32_t>(sizeof(ComAiLevelEntry));
  }
  uint32_t CharacterAddress() const { return LevelAddress(kComAiSlots); }

  GuestRegion entries_{kComAiSlots * static_cast<uint32_t>(sizeof(ComAiLevelEntry)) + kComAiCharEntrySize};
};

}  // namespace qvr1::testing
