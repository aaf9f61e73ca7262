// The battle menu's opening, handler of battle event 22, at the least the
// battle needs until the menu comes: the choice is open again and a pause
// menu holds the battle.
#pragma once

#include <cstdint>

void BattleMenuOpen(uint32_t args);
