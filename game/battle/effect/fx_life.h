// The battle effect manager's life in a battle: its tasks started with the
// battle and again for every round sequence, ended at the teardown, its
// resources released and its spawn context cleared.
#pragma once

#include <cstdint>

// Creates the effect manager's tasks and empties its node lists.
void FxStart();
// Ends the effect manager's tasks, clears the effect records and starts again.
void FxRestart();
// Ends the effect manager's tasks and clears the effect records.
void FxTerm();
// Frees the effect pool blocks and file handles and kills every effect node.
void FxReleaseResources();
// Clears the effect spawn context.
void FxContextClear();
// Install step of the effect files [FxFilesInstall]; 1: the start goes on.
int32_t FxPrepareEffectFiles(uint32_t task);
