// Sub-screen E's menu: the board's arrival, the menu over the five rows (the
// cursor and its caption, a purchase refused for too few points, leaving),
// the farewell that hands the screen back to the hub, and the special row's
// extra element.
#pragma once

#include <cstdint>

void ScreenEStateBoardIn(uint32_t task);
void ScreenEStateMenu(uint32_t task);
void ScreenEStateLeave(uint32_t task);
void ScreenERowFourExtrasShow();
void ScreenERowFourExtrasHide();
