#include "game/frontend/options/big_menu_pages.h"

// No page is there yet: every item comes straight back to the top menu.
uint32_t BigMenuPageEntry(int32_t /*item*/) { return 0; }
