// The attached parts' life in a battle: their control set up by the start,
// the parts of both fighters created, restarted for every round sequence,
// reset and released at the teardown.
#pragma once

#include <cstdint>

// Install step that sets up the attached-part control; 1: the start goes on.
int32_t AttachPartsInit(uint32_t task);
// Creates the attached parts of both fighters.
void AttachPartsCreateBoth();
// Puts the attached parts back to their start state for a new round sequence.
void AttachPartsStart();
// Ends the attached-part tasks.
void AttachPartsReset();
// Releases the attached-part control.
void AttachPartsTerm();
// Places every attached part's anchors again from its fighter's root, facing
// and bones.
void FighterPartsSyncPose();
