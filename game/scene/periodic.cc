#include "game/scene/periodic.h"

#include "rex/cpu/registration.h"

// For now keeps no state: the periodic handlers come with the scene flow's issue.
void PeriodicInit(uint32_t /*argument*/) {}

// For now runs nothing, like PeriodicInit.
void PeriodicUpdate() {}

REX_FUNC(PeriodicInit);
REX_FUNC(PeriodicUpdate);
