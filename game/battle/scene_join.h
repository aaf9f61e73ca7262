// Battle control's entries in the scene flow's module table, and the light
// set-up the battle-scene module calls.
#pragma once

// Writes the battle load, start, teardown, platform set-up and reset entries,
// and the battle-scene module's light set-up word.
void BattleJoinSceneFlow();
