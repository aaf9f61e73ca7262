// Battle control as far as the scene flow uses it beside the battle entry
// (control/battle_load.h): the start, the end, the platform set-up and the
// resets of a hard scene switch. These reach the battle-scene module only;
// the fighting battle's start and end are not there yet.
#pragma once

#include <cstdint>

// Starts the battle that BattleLoad built.
void BattleStart();
// Ends the battle and releases what it held.
void BattleTeardown();
// Hands the platform its two battle parameter records.
void BattlePlatformSetup();
// Stops and releases the stage and effect system and forgets the battle work.
void BattleSystemsReset();
// Clears the battle camera state and its motion data.
void CameraReset();
// Resets the battle HUD.
void HudReset();
// Clears the computer opponents' records.
void ComAiReset();
