// The fighter auras' life in a battle: the aura files bound by the start, the
// aura records reset for every round sequence, their tasks stopped and the
// files released at the teardown.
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
