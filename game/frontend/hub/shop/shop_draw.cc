/*
 * Chooses the skill a shop row offers from the active player's save record. An ordinary row goes
 * straight to the shared weighted draw; the special row first asks for an earned prize and falls
 * back to that draw over any category.
 */
#include "game/frontend/hub/shop/shop_draw.h"

#include <bit>

#include "game/frontend/hub/player_record.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/skill_draw.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// The special prize the record has earned, or kSkillDrawNone.
int32_t ScreenESpecialPrize(const SaveRecord& record) {
  const int32_t count = std::popcount(static_cast<uint32_t>(record.fighter_mask) & shop::kPrizeCountedBits);
  const int32_t stage = record.short_list_highest;
  // A record that meets both counts gets the first prize at stage 0 and the second at stage 1.
  // Nothing here raises the stage, so the same prize comes back until the record changes.
  if (count >= shop::kPrizeFirstCount && stage < 1) return shop::kPrizeFirst;
  if (count >= shop::kPrizeSecondCount && stage < 2) return shop::kPrizeSecond;
  if (record.ring_extra_item == 0 && (record.fighter_mask & shop::kPrizeFlaggedBit) != 0) return shop::kPrizeFlagged;
  return kSkillDrawNone;
}

}  // namespace

int32_t ScreenEDrawSkill(int32_t mask) {
  const uint32_t address = HubActiveRecord();
  if (address == 0) {
    rex::log::Get("frontend").error("shop: the hub holds no player record; row of mask {} offers no skill", mask);
    return kSkillDrawNone;
  }
  const SaveRecord& record = *rex::GuestPtr<SaveRecord>(address);
  if (mask == shop::kSpecialRowMask) {
    const int32_t prize = ScreenESpecialPrize(record);
    if (prize != kSkillDrawNone) return prize;
    // The mask has to be replaced here, since -1 cast to unsigned below would set every bit.
    mask = shop::kAnyCategory;
  }
  return SkillDrawPick(static_cast<uint32_t>(mask), record.fighter_mask, record.params_progress);
}

REX_FUNC(ScreenEDrawSkill);
