// The front-end screens B (screen files J, K and H) as far as the scene flow
// loads, starts, releases and resets them: none of them finds anything to do
// yet. Screen G is game/frontend/screen_g; the front-end menu's companion
// screens are game/frontend/screen_l and game/frontend/screen_i.
#pragma once

#include <cstdint>

#include "game/frontend/menu/front_menu.h"
#include "game/frontend/screen_g/screen_g.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Front-end screens B: J (the first screen after boot), K (the top menu), H; screen G's entries are
// game/frontend/screen_g's.
void ScreenJLoad();
void ScreenJStart();
void ScreenJRelease();
void ScreenJReset();
void ScreenKLoad();
void ScreenKStart();
void ScreenKRelease();
void ScreenKReset();
void ScreenHStart();
// Releases screen H's file handles and buffers before it starts again.
void ScreenHRelease();
// Ends screen H's tasks, closes its files and frees its buffers.
void ScreenHClose();
void ScreenHReset();

// The front-end menu's cover drawing: the menu's model transition.
void SceneScreenCFadeDraw(float progress);
