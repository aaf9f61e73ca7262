#include "game/battle/fighter/fighter_control_step.h"

#include "rex/cpu/registration.h"

// The hit reactions and the command ring come with the fighters' control; until
// then a hit is not answered and a fighter under queue control stands.
void FighterControlStep(uint32_t /*fighter*/) {}
void FighterRunComQueue(uint32_t /*fighter*/) {}

REX_FUNC(FighterControlStep);
REX_FUNC(FighterRunComQueue);
