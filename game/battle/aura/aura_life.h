// The fighter auras' and trails' life in a battle: the aura files bound by the
// start, the aura tasks and trail pools made with the battle, reset for every
// round sequence, stopped and released at the teardown.
#pragma once

#include <cstdint>

// Install step that binds the aura files of the battle; 1: the start goes on.
int32_t SceneBattleBind(uint32_t task);
// Puts the aura records back to their start state for a new round sequence and
// clears the aura drivers' flags, so every round starts with no effect on.
void SceneBattleRoundReset();
// Ends every effect's task and the two aura drivers.
void SceneBattleStop();
// Releases the aura files.
void SceneBattleRelease();
// Allocates the trail pools of both fighters and creates their pool tasks.
void FighterObjectPoolsCreate(uint32_t fighter0, uint32_t fighter1);
// Empties both trail pools.
void FighterObjectPoolsReset();
// Ends the trail tasks and frees both trail pools.
void FighterObjectPoolsFree();
