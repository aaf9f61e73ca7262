// The handlers of the events that start banners, which the handler table
// names. Each is defined with its banner.
#pragma once

#include <cstdint>

void BattleEventIntroBanner(uint32_t args);
void BattleEventStatusFlash(uint32_t args);
void BattleEventSideSwapBanner(uint32_t args);
void BattleEventRoundBanner(uint32_t args);
void BattleEventComboCount(uint32_t args);
void BattleEventSlideBannerA(uint32_t args);
void BattleEventSlideBannerB(uint32_t args);
void BattleEventSkillBanner(uint32_t args);
void BattleEventHudFade(uint32_t args);
void BattleEventEntryScroll(uint32_t args);
void BattleEventEntryPick(uint32_t args);
void BannerLifeLevelEvent(uint32_t args);
void BannerHudShakeEvent(uint32_t args);
void BannerMeterLevelEvent(uint32_t args);
void BannerTimerFadeEvent(uint32_t args);
void BannerValueBounceEvent(uint32_t args);
void BannerGroupBBounceEvent(uint32_t args);
void BannerGroupCBounceEvent(uint32_t args);
