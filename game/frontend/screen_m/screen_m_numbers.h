// The number rows of pages B and C: a value shown as up to six digit elements
// placed from an anchor element. Column c uses image base + c once to learn
// its offset from the anchor, then shows image base + digit there; columns
// without a digit are emptied. There are no leading zeros, and a value above
// 999,999 shows its lowest six digits.
#pragma once

#include <cstdint>

// Anchor 1, slots 2 to 7, images from 29; a value of 0 shows a single 0 only when `show_zero`.
void ScreenMNumberSetA(int32_t show_zero, int32_t value);
// Anchor 8, slots 9 to 14, images from 39; a value of 0 shows a 0.
void ScreenMNumberSetB(int32_t value);
// Anchor 40, slots 2 to 7, images from 29; a value of 0 shows a 0.
void ScreenMNumberSetC(int32_t value);
