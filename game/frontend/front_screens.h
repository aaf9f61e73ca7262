// The front-end screens B (screen files K, H and G, and the front-end
// menu's companion screens L and I) as far as the scene flow and the
// front-end menu load, start, release and reset them. Screens K, H and G
// find nothing to do yet. Screens L and I load
// their files and, once started, hand control straight back to the menu.
#pragma once

#include <cstdint>

#include "game/frontend/menu/front_menu.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Front-end screens B: K (the top menu), H, G; screen J is game/frontend/screen_j/screen_j.h.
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

// The menu's companion screens: screen L (menu variants 2 and 4) and screen I (variant 3).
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

struct ScreenIBlock {
  rex::be<uint32_t> requests[3];  // +0 files 924, 925 and 932
  uint8_t reserved_12[12];        // +12
  rex::be<uint32_t> task;         // +24
  uint8_t reserved_28[20];        // +28
  rex::be<int32_t> reset_word;    // +48 cleared by FrontMenuStateReset
};
REX_CHECK_OFFSET(ScreenIBlock, task, 24);
REX_CHECK_OFFSET(ScreenIBlock, reset_word, 48);
REX_CHECK_SIZE(ScreenIBlock, 52);

REX_DECLARE_GLOBAL(ScreenLBlock, gScreenLBlock);
REX_DECLARE_GLOBAL(ScreenIBlock, gScreenIBlock);

void ScreenLLoadA();
void ScreenLLoadB();
void ScreenLStartA();
void ScreenLStartB();
void ScreenLRelease();
// The state that returns to screen L: it copies the game state's side arrangement into the menu
// and hands the menu task FrontMenuResume.
void ScreenLResume(uint32_t task);
void ScreenILoad();
void ScreenIStart();
void ScreenIRelease();
// The state that returns to screen I: it hands the menu task FrontMenuResume.
void ScreenIResume(uint32_t task);

// The front-end menu's cover drawing: the menu's model transition.
void SceneScreenCFadeDraw(float progress);
