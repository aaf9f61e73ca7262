// The fighter core's services for the life of a battle: the adoption of the
// fighters' loaded files by the start, the start of the fighters, their
// preparation for each round sequence, their reset and their release.
#pragma once

#include <cstdint>

// Install step of the fighters' files [FighterFilesInstall]: each file word
// takes its loaded-data handle. 0 (logged) when a fighter lacks its motion
// table, its second table or its script bank: the battle cannot start.
int32_t FighterLoadFinish(uint32_t task);
// Binds each fighter to its player slot and controller port.
void FighterStartTasks();
// Prepares both fighters for a new round sequence [FighterSetupBoth].
void FighterPrepareRound();
// Ends the fighters' point tasks, frees their points and empties the trail pools.
void FighterResetAll();
// Lets go of every file of both fighters: requests not yet adopted are closed.
void FighterTerm();
