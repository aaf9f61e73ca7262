// The handler of every battle event id, filled once from the registry.
#include "game/battle/events/backdrop_tasks.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/events/small_handlers.h"
#include "game/battle/menu/battle_menu_open.h"
#include "game/battle/state/battle_events.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(BattleEventHandlerTable, gBattleEventHandlers);

// Ids 0 and 6/24 take the two flag handlers (the whole HUD hides from a round
// end to the next round start), 4 and 5 the entry scroll and pick, 20 and 21
// slide banners A and B, 23 the status values, 26 the HUD shake.
void BattleEventHandlersFill() {
  rex::FillOperationTable<
      &BattleEventSetHudEnabled, &BattleEventIntroBanner, &BattleEventStatusFlash, &BattleEventSideSwapBanner,
      &BattleEventEntryScroll, &BattleEventEntryPick, &BattleEventHudFade, &BattleEventRoundBanner,
      &BattleEventRoundBanner, &BattleEventRoundBanner, &BattleEventRoundBanner, &BattleEventRoundBanner,
      &BattleEventRoundBanner, &BattleEventRoundBanner, &BattleEventRoundBanner, &BattleEventRoundBanner,
      &BattleEventRoundBanner, &BattleEventRoundBanner, &BattleEventComboCount, &BattleEventComboEnd,
      &BattleEventSlideBannerA, &BattleEventSlideBannerB, &BattleMenuOpen, &BattleEventSetStatusValues,
      &BattleEventHudFade, &BattleEventResetBanners, &BannerHudShakeEvent, &BannerLifeLevelEvent,
      &BannerMeterLevelEvent, &BattleEventSkillBanner, &BannerTimerFadeEvent, &BannerValueBounceEvent,
      &BannerGroupBBounceEvent, &BannerGroupCBounceEvent, &BattleEventTimedBackdrop>(gBattleEventHandlers);
}
