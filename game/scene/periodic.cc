#include "game/scene/periodic.h"

#include "rex/cpu/registration.h"

// Keeps no state and installs no handler.
void PeriodicInit(uint32_t /*argument*/) {}

// Runs nothing, like PeriodicInit.
void PeriodicUpdate() {}

REX_FUNC(PeriodicInit);
REX_FUNC(PeriodicUpdate);
