// The front-end screens B (screen files J, K, H and G) as far as the scene
// flow loads, starts, releases and resets them: J, K and G find nothing to do
// yet; screen H is game/frontend/screen_h. The front-end menu's companion screens are game/frontend/screen_l
// and game/frontend/screen_i.
#pragma once

#include <cstdint>

#include "game/frontend/menu/front_menu.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Front-end screens B: J (the first screen after boot), K (the top menu), G.
void ScreenJLoad();
void ScreenJStart();
void ScreenJRelease();
void ScreenJReset();
void ScreenKLoad();
void ScreenKStart();
void ScreenKRelease();
void ScreenKReset();
void ScreenGLoad();
void ScreenGStart();
void ScreenGRelease();
void ScreenGReset();

// The front-end menu's cover drawing: the menu's model transition.
void SceneScreenCFadeDraw(float progress);
