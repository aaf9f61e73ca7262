#include "game/battle/battle_control.h"

#include "rex/cpu/registration.h"

// The two configuration records go to a platform service that does nothing
// with them, so there is nothing to hand over.
void BattlePlatformSetup() {}

REX_FUNC(BattlePlatformSetup);
