// The battle scripts' hold on the battle clock and their scripted reaction:
// two wait functions a script command installs (a number of frames from the
// wait's start, or up to a clock value), two commands that reset and read the
// clock, and one that throws a fighter into its knock-back flight.
#pragma once

#include <cstdint>

// Wait functions of the interpreter's second pre-frame hook: 3 holds the
// thread, 1 (with the hook cleared) lets it go on.
uint32_t BattleScriptWaitElapsed(uint32_t work, uint32_t thread);
uint32_t BattleScriptWaitClock(uint32_t work, uint32_t thread);
// Commands: the clock back to 0; the clock, rounded down, as the thread's result.
uint32_t BattleScriptResetClock(uint32_t work, uint32_t thread);
uint32_t BattleScriptReadClock(uint32_t work, uint32_t thread);
// Script words: the rise a, the speed b, the flight choice c and the player;
// a player outside the battle's two is refused, logged.
uint32_t BattleScriptFighterReact(uint32_t work, uint32_t thread);
