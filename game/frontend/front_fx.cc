#include "game/frontend/front_fx.h"

#include "rex/cpu/registration.h"

// For now ends nothing: the module comes with the front-end screens' issue.
void FrontFxTerm() {}

REX_FUNC(FrontFxTerm);
