// The set-up before each new round sequence (a rematch, a retry, a restart
// from the pause menu, the next round of kinds 4 and 5): every service goes
// back to its start state without reloading files, then the round's first
// phase is entered.
#pragma once

void BattleSetup();
