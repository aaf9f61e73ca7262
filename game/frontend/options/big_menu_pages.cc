/*
 * Maps a top-menu item's index to the guest address of its page's first state, ready to be passed
 * to a state switch.
 */
#include "game/frontend/options/big_menu_pages.h"

#include "game/frontend/options/constants.h"
#include "game/frontend/options/data_page.h"
#include "game/frontend/options/display_page.h"
#include "game/frontend/options/pad_page.h"
#include "game/frontend/options/rules_page.h"
#include "game/frontend/options/sound_page.h"
#include "rex/cpu/guest_call.h"

uint32_t BigMenuPageEntry(int32_t item) {
  switch (item) {
    case 0:
      return rex::GuestAddressOfFunction<&BigMenuRulesPageStart>();
    case 1:
      return rex::GuestAddressOfFunction<&BigMenuDataPageStart>();
    case 2:
      return rex::GuestAddressOfFunction<&PadPageStart>();
    case 3:
      return rex::GuestAddressOfFunction<&BigMenuDisplayPageStart>();
    case 4:
      return rex::GuestAddressOfFunction<&BigMenuSoundPageStart>();
    // An index outside 0 to 4 gets 0, which is no state's address.
    default:
      return 0;
  }
}
