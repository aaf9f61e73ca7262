/*
 * Defines the interface words and widens the menu choice for callers.
 */
#include "game/battle/hud/battle_sub_mode.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(BattleInterfaceWords, gBattleInterfaceWords);

int32_t BattleGetSubMode() { return gBattleInterfaceWords->menu_choice; }

REX_FUNC(BattleGetSubMode);
