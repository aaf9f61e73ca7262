// The attached parts' life in a battle: their control set up by the start,
// the parts of both fighters created (each part a task over a chain of at
// most 16 node records taken from the model hierarchy), restarted for every
// round sequence, reset and released at the teardown; the restart state a
// part waits in while its model is not shown, and the re-capture of every
// chain from the current pose.
#pragma once

#include <cstdint>

inline constexpr const char* kAttachPartControlName = "AttachPartControl";
inline constexpr const char* kAttachPartTaskName = "AttachPart";

// Install step that sets up the attached-part control; 1: the start goes on.
int32_t AttachPartsInit(uint32_t task);
// Creates the attached parts of both fighters.
void AttachPartsCreateBoth();
// Creates the part tasks of one fighter from its character's part set.
// Refused (logged): a 33rd part, a chain past 16 nodes, a definition with
// more than 4 spheres or links, a part number outside the table.
void AttachPartsCreate(uint32_t fighter);
// Puts the attached parts back to their start state for a new round sequence.
void AttachPartsStart();
// Ends the attached-part tasks.
void AttachPartsReset();
// Releases the attached-part control.
void AttachPartsTerm();
// The control task's exit function: ends every part task.
void AttachPartsKillAll(uint32_t control);
// Re-captures every node record of every part from its model's current pose.
void AttachPartsSnapAll();
// The state a part task waits in until its model slot and instance are the
// fighter's again; it then re-captures the chain and resumes its first state.
void AttachPartRestartState(uint32_t task);
// Whether the battle is paused: no part moves or changes state then.
bool AttachPartPaused();
// The checks every part state begins its frame with: the instance of the
// part's slot to go on with, or 0 (nothing this frame: the battle is paused,
// or the part's model is not shown and the task now waits in the restart state).
uint32_t AttachPartPrologue(uint32_t task);
