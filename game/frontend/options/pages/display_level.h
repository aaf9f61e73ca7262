// The display page's level view: a full-width test backdrop and a gauge whose
// knob shows the stored display level (0..255), moved by one a frame while
// Right or Left is held and applied to the renderer at once.
#pragma once

#include <cstdint>

void BigMenuLevelStart(uint32_t task);
void BigMenuLevelFadeIn(uint32_t task);
void BigMenuLevelUpdate(uint32_t task);
void BigMenuLevelFadeOut(uint32_t task);
// The reset question's answer: 1 restores the default level.
void BigMenuLevelReset(uint32_t answer);
