#include "game/frontend/front_screens.h"

#include "game/frontend/transition_models/transition_draw.h"
#include "rex/cpu/registration.h"

void SceneScreenCFadeDraw(float progress) { ModelTransitionMenu(progress); }

// Screen G: no screen file is there yet; each of these finds nothing to load,
// start, release or reset.

void ScreenGLoad() {}
void ScreenGStart() {}
void ScreenGRelease() {}
void ScreenGReset() {}

REX_FUNC(SceneScreenCFadeDraw);
REX_FUNC(ScreenGLoad);
REX_FUNC(ScreenGStart);
REX_FUNC(ScreenGRelease);
REX_FUNC(ScreenGReset);
