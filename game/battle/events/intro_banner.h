// The HUD intro: at a battle's start every HUD element is hidden and built up
// again in seven states (the gauge bars unroll and open under a white
// override, the white fades, the side panels slide in, the portrait overlays
// fade while the gauges and the skill entries fill), after which the whole
// HUD is visible and the watcher and the gauges' reactions are on again.
#pragma once

#include <cstdint>

void HudIntroTask(uint32_t task);
