// The battle menu's drawing: the nine-slice window, the cursor bar, the item
// labels with the option values of battle mode 4, the confirmation window,
// and the pop-up notice of a missing controller. Drawers keep no state of
// their own; they draw from the menu block and side 0's HUD slots 75 to 85.
#pragma once

#include <cstdint>

// An image's width and height in a sprite sheet; 0 x 0 when the sheet does not hold it.
struct MenuImageSize {
  float w;
  float h;
};
MenuImageSize MenuImageSizeOf(uint32_t sheet, int32_t image);
// The HUD sprite sheet selected for the next batch, with the draw-state word `aux`.
void MenuSelectSheet(uint32_t aux);
// An untextured rectangle from (x0, y0) to (x1, y1) in `colour` (r, g, b, a).
void MenuDrawRect(const float colour[4], float x0, float y0, float x1, float y1);

void BattleMenuDrawPopupWindow(float t);
void BattleMenuDrawPopup(int32_t index);
// Lays the nine frame slices out from `a` (top-left) to `b` (bottom-right), both guest points.
void BattleMenuLayoutFrame(uint32_t a, uint32_t b);
void BattleMenuDrawFrame();
void BattleMenuDrawListTask(uint32_t task);
void BattleMenuDrawConfirmTask(uint32_t task);
