/*
 * Zeroes the points record, then stores its address in two places, so that their readers share one
 * record.
 */
#include "game/frontend/screen_m/screen_m_score.h"

#include "game/battle/state/battle_work.h"
#include "game/script/flow/event_resources.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(ScreenMScore, gScreenMScore);

void ScreenMScoreBegin() {
  *gScreenMScore = ScreenMScore{};
  *gScreenMPoints = gScreenMScore.address();
  gEventResources->unused_28 = gScreenMScore.address();
}
