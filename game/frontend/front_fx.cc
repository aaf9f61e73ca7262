#include "game/frontend/front_fx.h"

#include "rex/cpu/registration.h"

// Ends nothing.
void FrontFxTerm() {}

REX_FUNC(FrontFxTerm);
