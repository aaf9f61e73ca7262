#include "game/battle/fighter/fighter_control_step.h"

#include "rex/cpu/registration.h"

// The command ring comes with the fighters' control; until then a fighter
// under queue control stands.
void FighterRunComQueue(uint32_t /*fighter*/) {}

REX_FUNC(FighterRunComQueue);
