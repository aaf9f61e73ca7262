// Battle control as far as the scene flow uses it beside the battle entry
// (control/battle_load.h), the start (control/battle_start.h) and the end
// (control/battle_setup.h): the platform set-up at the flow's start-up.
#pragma once

// Hands the platform its two battle parameter records [BattleInitHook].
void BattlePlatformSetup();
