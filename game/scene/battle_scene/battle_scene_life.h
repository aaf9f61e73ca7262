// The battle-scene module's life cycle: reset by every scene switch, loaded by
// the battle entry in place of a battle.
#pragma once

#include <cstdint>

// Leaves the module unloaded: gBattleSceneActive 0, the work record cleared
// with variant and phase -1 and exit code 2, the file handles cleared.
void BattleSceneReset();
