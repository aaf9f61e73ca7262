// The HUD fade: slot 49 of both HUD objects fades in or out over a fixed
// number of frames, one fade for both players; a second event redirects the
// running fade from the element's current alpha.
#pragma once

#include <cstdint>

void HudFadeTask(uint32_t task);
