// Battle control as far as the scene flow uses it: loading a battle with the
// game state's fighters and stage, the platform set-up, and the resets of a
// hard scene switch. No battle is there yet: these load, start, end, set up and
// reset nothing.
#pragma once

#include <cstdint>

// Enters the battle of the game state (0), or the battle-scene module (-2, -1).
void BattleLoad(int32_t argument);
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
