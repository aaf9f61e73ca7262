// The battle effect manager's life in a battle: its tasks started with the
// battle and again for every round sequence, ended at the teardown, its
// resources released and its context cleared.
#pragma once

#include <cstdint>

// Creates the manager's tasks, empties the node list, the sequences and the
// effect records, and ends the homing shots.
void FxStart();
// Ends the manager's and the sequences' tasks, releases the effect records and starts again.
void FxRestart();
// Ends the manager's and the sequences' tasks and releases the effect records.
void FxTerm();
// Gives back the effect files, ends the shots, the records and every node, clears the context and the lists.
void FxReleaseResources();
// Clears the 1,296-byte context block.
void FxContextClear();
// Empties the node list, the sequence slots, the vector pool and the effect records.
void FxListsReset();
