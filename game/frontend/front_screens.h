// The front-end menu's cover drawing. The front-end screens B are
// game/frontend/screen_j, screen_k, screen_h and screen_g; the front-end
// menu's companion screens are game/frontend/screen_l and screen_i.
#pragma once

// The front-end menu's cover drawing: the menu's model transition.
void SceneScreenCFadeDraw(float progress);
