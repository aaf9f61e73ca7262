// The front-end screen G as far as the scene flow loads, starts, releases and
// resets it: it finds nothing to do yet. Screens J, K and H are
// game/frontend/screen_j, screen_k and screen_h; the front-end menu's
// companion screens are game/frontend/screen_l and game/frontend/screen_i.
#pragma once

#include <cstdint>

#include "game/frontend/menu/front_menu.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Front-end screen G.
void ScreenGLoad();
void ScreenGStart();
void ScreenGRelease();
void ScreenGReset();

// The front-end menu's cover drawing: the menu's model transition.
void SceneScreenCFadeDraw(float progress);
