// The large menu's top menu: six items drawn as plates, the page title, the
// input that moves between the items, opens a page or leaves, and the way
// back from a page.
#pragma once

#include <cstdint>

// The looks of the title and of one item.
void BigMenuTitleShow();
void BigMenuTitleChosen();
void BigMenuItemShow(int32_t item);
void BigMenuItemSelect(int32_t item);
void BigMenuItemDeselect(int32_t item);
void BigMenuItemChosen(int32_t item);
void BigMenuItemDim(int32_t item);

// Task states: the top menu, the wait for the chosen plate before its page,
// and the return from a page (the cursor already on the page's item).
void BigMenuTopMenu(uint32_t task);
void BigMenuPageDispatch(uint32_t task);
void BigMenuReturnToTop(uint32_t task);
