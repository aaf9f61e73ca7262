#include "game/scene/flow_screen/flow_screen.h"

#include "rex/cpu/registration.h"

// Spawns nothing: the flow screen's file is not there yet.
void FlowScreenSpawn() {}
// Loads nothing, like FlowScreenSpawn.
void FlowScreenLoad(int32_t /*argument*/) {}
// Releases nothing, like FlowScreenSpawn.
void FlowScreenRelease() {}

REX_FUNC(FlowScreenSpawn);
REX_FUNC(FlowScreenLoad);
REX_FUNC(FlowScreenRelease);
