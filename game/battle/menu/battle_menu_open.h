// The battle menu's opening, handler of battle event 22: the request's copy,
// the item list of the battle mode, the window laid out from its labels, and
// the control, drawing, backdrop and pad-watch tasks.
#pragma once

#include <cstdint>

void BattleMenuOpen(uint32_t args);
