// The battle HUD's life: set up with the battle's set-up block (or a scene's
// own, battle mode 6), its files bound once the loader served them, its
// tasks started, restarted for every round sequence and ended, torn down at
// the teardown, and forgotten at a hard scene switch.
#pragma once

#include <cstdint>

// Stores the battle mode and the HUD set-up block, requests the HUD's and the
// status records' files and ties the status records to the block.
void BattleInterfaceInit(int32_t hud_mode, uint32_t setup);
// Install step: binds the HUD files, the status files and command lists; 1: the start goes on.
int32_t HudLoadResources(uint32_t task);
// Creates the HUD tasks and resets the HUD and both players' status elements.
void HudStart();
// Ends the HUD tasks and runs the start again.
void HudRestart();
// Ends every HUD, banner and battle-menu task.
void HudKillTasks();
// Lets go of the HUD's and the status records' files and empties the interface.
void BattleInterfaceTerm();
// Forgets the HUD at a hard scene switch, freeing nothing. [BattleInterfaceReset]
void HudReset();
