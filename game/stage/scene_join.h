// The stage and effect system's entries in the scene flow's module table.
#pragma once

// Writes the stage words of the module table that the battle and the scenes call,
// and enters the stage's script commands into extension set 1.
void StageJoinSceneFlow();
