// The battle HUD's life in a battle: the battle interface set up with the
// battle work and torn down at the teardown, the HUD's resources installed by
// the start, its tasks created, restarted for every round sequence and ended,
// and the HUD reset at a hard scene switch.
#pragma once

#include <cstdint>

// Stores the HUD mode and the address of the players' skill records in the
// battle interface and sets up the HUD and the player status records.
void BattleInterfaceInit(int32_t hud_mode, uint32_t player_records);
// Tears the HUD and the status records down and releases their resources.
void BattleInterfaceTerm();
// Install step of the HUD's resources; 1: the start goes on.
int32_t HudLoadResources(uint32_t task);
// Creates the HUD tasks and runs the HUD start-up.
void HudStart();
// Ends the HUD tasks and creates them again.
void HudRestart();
// Ends every HUD, banner and battle-menu task.
void HudKillTasks();
// Resets the HUD at a hard scene switch.
void HudReset();
