// The front-end screens B (screen files J, K, H and G, and the front-end
// menu's companion screen L) as far as the scene flow and the front-end menu
// load, start, release and reset them. Screens J, K, H and G find nothing to
// do yet. Screen L loads its files and, once started, hands control straight
// back to the menu. Screen I, the menu's other companion, is
// game/frontend/screen_i.
#pragma once

#include <cstdint>

#include "game/frontend/menu/front_menu.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Front-end screens B: J (the first screen after boot), K (the top menu), H, G.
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
void ScreenGLoad();
void ScreenGStart();
void ScreenGRelease();
void ScreenGReset();

// The menu's companion screen L (menu variants 2 and 4).
struct ScreenLBlock {
  rex::be<uint32_t> requests[2];  // +0 files 922 and 923, or 548 and 549
  uint8_t reserved_8[8];          // +8
  rex::be<uint32_t> task;         // +16
  uint8_t reserved_20[12];        // +20
  rex::be<int32_t> parameter;     // +32 written by FrontMenuLoad
  rex::be<uint32_t> group;        // +36 the screen's element group
};
REX_CHECK_OFFSET(ScreenLBlock, task, 16);
REX_CHECK_OFFSET(ScreenLBlock, group, 36);
REX_CHECK_SIZE(ScreenLBlock, 40);

REX_DECLARE_GLOBAL(ScreenLBlock, gScreenLBlock);

void ScreenLLoadA();
void ScreenLLoadB();
void ScreenLStartA();
void ScreenLStartB();
void ScreenLRelease();
// The state that returns to screen L: it copies the game state's side arrangement into the menu
// and hands the menu task FrontMenuResume.
void ScreenLResume(uint32_t task);

// The front-end menu's cover drawing: the menu's model transition.
void SceneScreenCFadeDraw(float progress);
