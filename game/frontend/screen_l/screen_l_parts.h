// What the files of screen L share: the hand-back to the menu, the overlay,
// the labels of the stored choice and the menu sound.
#pragma once

#include <cstdint>

// The task idles; the menu task goes on in `menu_state` (none while the menu has no task).
void ScreenLHandBack(uint32_t task, uint32_t menu_state);
// Creates the overlay rectangle, black at `alpha`, on the current group.
void ScreenLCreateOverlay(float alpha);
// The direct hand-back: the menu's choice byte and its two side labels from the stored choice.
void ScreenLShowStoredLabels();
