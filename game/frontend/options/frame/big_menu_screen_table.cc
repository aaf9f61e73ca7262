// The large menu's screen table, filled once from the screens: the top menu's
// return and the page of each top-menu item in its order (rules, data,
// controller, display, sound; the leave item has none).
#include "game/frontend/options/frame/big_menu_top.h"
#include "game/frontend/options/pages/data_page.h"
#include "game/frontend/options/pages/display_page.h"
#include "game/frontend/options/pages/pad_page.h"
#include "game/frontend/options/pages/rules_page.h"
#include "game/frontend/options/pages/sound_page.h"
#include "game/frontend/options/shared/big_menu_screens.h"
#include "game/frontend/options/shared/constants.h"
#include "rex/cpu/operation_table.h"

namespace {

constexpr uint32_t PageSlot(int32_t item) { return kBigMenuFirstPageSlot + static_cast<uint32_t>(item); }

}  // namespace

uint32_t BigMenuScreensFill() {
  return rex::FillOperationTable(gBigMenuScreens,
                                 {rex::Operation<&BigMenuReturnToTop>(kBigMenuTopReturnSlot),
                                  rex::Operation<&BigMenuRulesPageStart>(PageSlot(options::kRulesItem)),
                                  rex::Operation<&BigMenuDataPageStart>(PageSlot(options::kDataItem)),
                                  rex::Operation<&PadPageStart>(PageSlot(options::kControllerItem)),
                                  rex::Operation<&BigMenuDisplayPageStart>(PageSlot(options::kDisplayItem)),
                                  rex::Operation<&BigMenuSoundPageStart>(PageSlot(options::kSoundItem))});
}
