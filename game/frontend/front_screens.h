// The front-end screens B (screen files H and G) as far as the scene flow
// loads, starts, releases and resets them: neither finds anything to do yet.
// Screen J is game/frontend/screen_j, screen K game/frontend/screen_k; the
// front-end menu's companion screens are game/frontend/screen_l and
// game/frontend/screen_i.
#pragma once

#include <cstdint>

#include "game/frontend/menu/front_menu.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Front-end screens B: H, G.
void ScreenHStart();
// Releases screen H's file handles and buffers before it starts again.
void ScreenHRelease();
// Ends screen H's tasks, closes its files and frees its buffers.
void ScreenHClose();
void ScreenHReset();
void ScreenGLoad();
void ScreenGStart();
void ScreenGRelease();
void ScreenGReset();

// The front-end menu's cover drawing: the menu's model transition.
void SceneScreenCFadeDraw(float progress);
