// The front-end menu: each of two sides chooses an item from a grid of 21 item
// cells and a random cell. The scene flow loads it in variant 2, 3 or 4; it
// builds its grid under its companion screen (screen L, or screen I in
// variant 3), which hands control back through FrontMenuResume or
// FrontMenuResumeWithFade. Its block and its tasks' work areas are records of
// their own (game/frontend/records/front_menu_block.h).
#pragma once

#include <cstdint>

// `variant` 2, 3 or 4; `parameter` goes to the companion screen in variants 2 and 3.
void FrontMenuLoad(int32_t variant, int32_t parameter);
void FrontMenuStart();
void FrontMenuRelease();
void FrontMenuStateReset();
