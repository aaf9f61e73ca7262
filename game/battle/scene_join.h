// Battle control's entries in the scene flow's module table.
#pragma once

// Writes the battle load, platform set-up and reset entries.
void BattleJoinSceneFlow();
