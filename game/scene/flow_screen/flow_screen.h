// The flow's own screen file, as far as the go-to-scene functions start it.
// The screen itself is not there yet: its spawn and load start nothing.
#pragma once

#include <cstdint>

// Spawns the flow screen.
void FlowScreenSpawn();
// Loads the flow screen's files for the argument of the scene request.
void FlowScreenLoad(int32_t argument);
