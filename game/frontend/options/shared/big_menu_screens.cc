/*
 * Both lookups fill the table before reading it, so screens may ask in any order; item 2's page is
 * slot 3.
 */
#include "game/frontend/options/shared/big_menu_screens.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(BigMenuScreenTable, gBigMenuScreens);

uint32_t BigMenuTopReturn() {
  BigMenuScreensFill();
  return gBigMenuScreens->slots[kBigMenuTopReturnSlot];
}

uint32_t BigMenuPageEntry(int32_t item) {
  if (item < 0 || item >= options::kTopItems) return 0;
  BigMenuScreensFill();
  return gBigMenuScreens->slots[kBigMenuFirstPageSlot + static_cast<uint32_t>(item)];
}
