#include "game/render/light_modes.h"

#include "rex/cpu/registration.h"

// For now selects nothing: the light matrices come with their issue.
void LightSelectMode(uint32_t /*mode*/) {}

REX_FUNC(LightSelectMode);
