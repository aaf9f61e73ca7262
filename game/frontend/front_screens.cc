/*
 * Passes the cover's progress unchanged to ModelTransitionMenu, which does the drawing.
 */
#include "game/frontend/front_screens.h"

#include "game/frontend/transition_models/transition_draw.h"
#include "rex/cpu/registration.h"

void SceneScreenCFadeDraw(float progress) { ModelTransitionMenu(progress); }

REX_FUNC(SceneScreenCFadeDraw);
