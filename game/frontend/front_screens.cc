#include "game/frontend/front_screens.h"

#include "game/frontend/transition_models/transition_draw.h"
#include "rex/cpu/registration.h"

void SceneScreenCFadeDraw(float progress) { ModelTransitionMenu(progress); }

// Screens J, K and H: no screen file is there yet; each of these finds
// nothing to load, start, release or reset.

void ScreenJLoad() {}
void ScreenJStart() {}
void ScreenJRelease() {}
void ScreenJReset() {}
void ScreenKLoad() {}
void ScreenKStart() {}
void ScreenKRelease() {}
void ScreenKReset() {}
void ScreenHStart() {}
void ScreenHRelease() {}
void ScreenHClose() {}
void ScreenHReset() {}

REX_FUNC(SceneScreenCFadeDraw);
REX_FUNC(ScreenJLoad);
REX_FUNC(ScreenJStart);
REX_FUNC(ScreenJRelease);
REX_FUNC(ScreenJReset);
REX_FUNC(ScreenKLoad);
REX_FUNC(ScreenKStart);
REX_FUNC(ScreenKRelease);
REX_FUNC(ScreenKReset);
REX_FUNC(ScreenHStart);
REX_FUNC(ScreenHRelease);
REX_FUNC(ScreenHClose);
REX_FUNC(ScreenHReset);
