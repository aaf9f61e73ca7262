// The battle interface's words that the battle reads: the battle mode given to
// the interface at its start, and the battle menu's choice. They are the
// 16-bit words the interface block keeps from its +0xc4; until that block is
// laid out they live in a record of their own.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The battle menu's choice while it is still open, and the choices it leaves:
// go on, leave the battle, the fight again (a restart, rematch or retry), end
// the battle with the result -1.
inline constexpr int16_t kBattleMenuOpen = -1;
enum BattleMenuChoice : int32_t {
  kMenuChoiceContinue = 0,
  kMenuChoiceLeave = 1,
  kMenuChoiceAgain = 2,
  kMenuChoiceEnd = 3,
};

struct BattleInterfaceWords {
  rex::be<int16_t> mode;         // +0xc4 battle mode 0..6 [gBattleMode]
  rex::be<int16_t> hud_enabled;  // +0xc6 the HUD draws while non-zero
  rex::be<int16_t> hud_shown;    // +0xc8
  rex::be<int16_t> menu_pause;   // +0xca set while the menu holds the battle
  rex::be<int16_t> menu_choice;  // +0xcc kBattleMenuOpen, or the choice the menu left
};
REX_CHECK_SIZE(BattleInterfaceWords, 10);
REX_DECLARE_GLOBAL(BattleInterfaceWords, gBattleInterfaceWords);

// The battle menu's choice, sign-extended: 0 to 3 are choices, any other value none yet.
int32_t BattleGetSubMode();
