#include "game/battle/events/banner_handlers.h"

#include "game/battle/battle_log.h"
#include "game/battle/events/battle_events.h"
#include "game/battle/hud/battle_interface.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/status_elements.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

const BattleEventArgs& BannerArgs(uint32_t args) { return *rex::GuestPtr<BattleEventArgs>(args); }

PlayerStatus* BannerStatus(uint32_t args, const char* banner) {
  const uint32_t player = BannerArgs(args).word[0];
  PlayerStatus* status = StatusOfPlayer(static_cast<int32_t>(player));
  if (status == nullptr)
    BattleLog().error("battle: the {} names player {}, who has no status; ignored", banner, player);
  return status;
}

}  // namespace

void BattleEventRoundBanner(uint32_t /*args*/) {}
void BattleEventSlideBannerA(uint32_t /*args*/) {}
void BattleEventSlideBannerB(uint32_t /*args*/) {}
void BattleEventSkillBanner(uint32_t /*args*/) {}
void BannerTimerFadeEvent(uint32_t /*args*/) {}
void BannerValueBounceEvent(uint32_t /*args*/) {}
void BannerGroupBBounceEvent(uint32_t /*args*/) {}
void BannerGroupCBounceEvent(uint32_t /*args*/) {}

// A counted hit: the player's combo and the opponent's held life trail (its banner comes with the banners).
void BattleEventComboCount(uint32_t args) {
  PlayerStatus* status = BannerStatus(args, "combo banner");
  if (status == nullptr) return;
  status->combo_active = 1;
  status->combo_count = static_cast<int32_t>(uint32_t{BannerArgs(args).word[1]});
  if (status->opponent != 0u) rex::GuestPtr<PlayerStatus>(status->opponent)->trail_hold = 1;
}

REX_FUNC(BattleEventRoundBanner);
REX_FUNC(BattleEventComboCount);
REX_FUNC(BattleEventSlideBannerA);
REX_FUNC(BattleEventSlideBannerB);
REX_FUNC(BattleEventSkillBanner);
REX_FUNC(BannerTimerFadeEvent);
REX_FUNC(BannerValueBounceEvent);
REX_FUNC(BannerGroupBBounceEvent);
REX_FUNC(BannerGroupCBounceEvent);
