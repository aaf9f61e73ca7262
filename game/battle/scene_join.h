// Battle control's entries in the scene flow's module table.
#pragma once

// Writes the battle load, platform set-up and reset entries, and the battle
// scene's words of the battle events and the battle menu's choice.
void BattleJoinSceneFlow();
