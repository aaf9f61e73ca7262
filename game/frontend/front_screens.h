// The front-end screens B (screen files J, K, H and G, and the front-end
// menu's companion screen I) as far as the scene flow and the front-end menu
// load, start, release and reset them. Screens J, K, H and G find nothing to
// do yet. Screen I loads its files and, once started, hands control straight
// back to the menu.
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

// The menu's companion screen I (variant 3); screen L is game/frontend/screen_l.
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

REX_DECLARE_GLOBAL(ScreenIBlock, gScreenIBlock);

void ScreenILoad();
void ScreenIStart();
void ScreenIRelease();
// The state that returns to screen I: it hands the menu task FrontMenuResume.
void ScreenIResume(uint32_t task);

// The front-end menu's cover drawing: the menu's model transition.
void SceneScreenCFadeDraw(float progress);
