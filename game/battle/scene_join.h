// Battle control's entries in the scene flow's module table, and the light
// set-up the battle-scene module calls.
#pragma once

// Writes the battle load, start, teardown, platform set-up and reset entries,
// and the battle scene's words of the battle events, the battle menu's choice
// and the light set-up.
void BattleJoinSceneFlow();
