// The front-end screens A (the front menu and screen A) and B (screen files J,
// K, H and G) as far as the scene flow loads, starts, releases and resets
// them. No screen file is there yet: each finds nothing to do.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Front-end screens A: the front menu on page 2, 3 or 4, and screen file A.
void FrontMenuLoad(int32_t page, int32_t argument);
void FrontMenuStart();
void FrontMenuRelease();
void FrontMenuStateReset();
// The front menu's entry mode: 2, 3 or 4, the page the scene flow loads the menu with.
REX_DECLARE_GLOBAL(uint8_t, gFrontMenuEntryMode);
void ScreenAStart();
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
