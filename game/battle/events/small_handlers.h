// The battle event handlers that start no banner: the banner slots' reset,
// the HUD switch, the status values, the combo's end and the timed backdrop.
// Each takes the address of the dispatcher's copy of the event's words.
#pragma once

#include <cstdint>

void BattleEventResetBanners(uint32_t args);
void BattleEventSetHudEnabled(uint32_t args);
void BattleEventSetStatusValues(uint32_t args);
void BattleEventComboEnd(uint32_t args);
void BattleEventTimedBackdrop(uint32_t args);
