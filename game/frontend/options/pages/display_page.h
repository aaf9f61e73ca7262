// The display page: a three-item menu that opens the level view (item 0), the
// layout view (item 1) or returns to the top menu (item 2).
#pragma once

#include <cstdint>

// The looks of one item (0..2).
void BigMenuDisplayItemShow(int32_t item);
void BigMenuDisplayItemSelect(int32_t item);
void BigMenuDisplayItemDeselect(int32_t item);
void BigMenuDisplayItemChosen(int32_t item);
void BigMenuDisplayItemLeave(int32_t item);
void BigMenuDisplayItemDim(int32_t item);

// Task states: the page's build (once its sheet is installed), its menu and
// the wait for the leaving plate before the top menu.
void BigMenuDisplayPageStart(uint32_t task);
void BigMenuDisplayPageUpdate(uint32_t task);
void BigMenuDisplayPageLeave(uint32_t task);
