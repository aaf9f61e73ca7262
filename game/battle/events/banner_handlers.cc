/*
 * Defines four banner event handlers that ignore their argument and do nothing, and registers each
 * of them with REX_FUNC.
 */
#include "game/battle/events/banner_handlers.h"

#include "rex/cpu/registration.h"

void BannerTimerFadeEvent(uint32_t /*args*/) {}
void BannerValueBounceEvent(uint32_t /*args*/) {}
void BannerGroupBBounceEvent(uint32_t /*args*/) {}
void BannerGroupCBounceEvent(uint32_t /*args*/) {}

REX_FUNC(BannerTimerFadeEvent);
REX_FUNC(BannerValueBounceEvent);
REX_FUNC(BannerGroupBBounceEvent);
REX_FUNC(BannerGroupCBounceEvent);
