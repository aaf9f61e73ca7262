#include "game/battle/menu/battle_menu_open.h"

#include "game/battle/control/battle_work.h"
#include "game/battle/events/battle_events.h"
#include "game/battle/hud/battle_interface.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int16_t kMenuKindPause = 0;

}  // namespace

// The menu's window, items, pad and tasks come with the battle menu.
void BattleMenuOpen(uint32_t args) {
  const uint32_t request = rex::GuestPtr<BattleEventArgs>(args)->word[0];
  const int16_t kind = rex::GuestPtr<BattleMenuRequest>(request)->mode;
  BattleIf().menu_choice = kBattleMenuOpen;
  BattleIf().menu_pause = kind == kMenuKindPause ? 1 : 0;
}

REX_FUNC(BattleMenuOpen);
