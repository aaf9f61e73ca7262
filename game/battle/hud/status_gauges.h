// The status step: each frame a player's status record follows the battle's
// life, meter and life level, lays out the gauge elements of its HUD side
// and raises the status events (26 gauge drop, 27 life level, 28 meter
// level, 31 counter fell).
#pragma once

#include <cstdint>

void StatusStep(int32_t player);
void StatusSetGaugeValue(int32_t player, int32_t life);
void StatusUpdateMeter(int32_t player, int32_t meter);
void StatusCheckLifeLevel(int32_t player);
void StatusLayoutLifeFill(int32_t player, int32_t life);
void StatusLayoutLifeTrail(int32_t player, int32_t trail);
void StatusLayoutMeterFill(int32_t player, int32_t meter);
