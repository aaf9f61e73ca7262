#include "game/frontend/scene_screens.h"

#include "rex/cpu/registration.h"

// No screen file C is there yet: its reset finds nothing to forget.
void SceneScreenCReset() {}

REX_FUNC(SceneScreenCReset);
