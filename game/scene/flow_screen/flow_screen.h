// The flow's own screen file, as far as the go-to-scene functions and the
// scene chain start and release it. The screen itself is not there yet: its
// spawn, load and release find nothing to do.
#pragma once

#include <cstdint>

// Spawns the flow screen.
void FlowScreenSpawn();
// Loads the flow screen's files for the argument of the scene request.
void FlowScreenLoad(int32_t argument);
// Ends the flow screen's tasks and releases its files.
void FlowScreenRelease();
