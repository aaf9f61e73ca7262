// The battle entry: BattleLoad turns the game settings into one battle
// parameter block, and BattleWorkSetup builds the battle work from it,
// filling both fighter records, resetting the round state and queueing the
// battle's files. Nothing runs here: BattleStart starts the battle later.
#pragma once

#include <cstdint>

#include "game/battle/state/battle_work.h"

// The arguments that load the battle-scene module's variants 0 and 1 instead of a battle.
inline constexpr int32_t kBattleSceneVariant0 = -2;
inline constexpr int32_t kBattleSceneVariant1 = -1;
// The common battle sound bank's files.
inline constexpr int32_t kCommonBankFiles[3] = {409, 410, 411};

// Fills `params` for the game mode of the game state and the scene argument;
// returns the battle id. Values from the game state or the tables that lie
// outside what they index are logged and replaced by the defaults.
uint8_t BattleParamsBuild(int32_t argument, BattleParams& params);
// Enters the battle of the game state, or the battle-scene module for -2 and -1.
void BattleLoad(int32_t argument);
// Builds the battle work from the parameter block at `params`; sets gBattleWork.
void BattleWorkSetup(uint32_t params, uint8_t battle_id);
// Fills player 0's or 1's identity words and queues its files.
void FighterWorkInit(int32_t player);
// Resets the per-round state; `again` is 0 from BattleWorkSetup, 1 before a later round sequence.
void BattleResetRoundState(int32_t again);
