// The menu hub's sprites: the eight fixed layout elements, the cursor on the
// current entry with its five changes (appear, move, settle, confirm and the
// rebuild of a re-created hub), the panel task, the draw-list tasks, and the
// main task's work area.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// The work area of the hub's main task.
struct HubWork {
  rex::be<uint32_t> unused_0[2];
  rex::be<int32_t> countdown;  // +8 frames left in the current timed state
  rex::be<int32_t> entry;      // +12 0 sub-screen D, 1 B, 2 E, 3 C, 4 leave
};
REX_CHECK_OFFSET(HubWork, countdown, 8);
REX_CHECK_SIZE(HubWork, 16);

HubWork& HubWorkOf(uint32_t task);

enum class HubCursorChange { kAppear, kMove, kSettle, kConfirm, kRebuild };

// Creates the eight layout elements; element 7 draws with flag 0x4 and its
// second track frozen. An element whose sprite sheet did not load is left out.
void HubLayoutCreate();
// Creates the cursor's draw and animation tasks unless slot 6 holds them.
void HubCursorCreate();
// Rebuilds the cursor on image and mode of the change, at `entry`'s place;
// returns the frames of its run (the longer track) for the changes that wait
// on it, 0 without a cursor.
int32_t HubCursorSet(HubCursorChange change, int32_t entry);
// Moves the cursor to `entry`'s place without restarting it.
void HubCursorPlace(int32_t entry);
// Creates the panel task unless slot 8 holds it and sets it up with the two
// images and the fade.
void HubPanelSet(int32_t image, int32_t next_image, int32_t fade);
// Creates the draw-list clear and draw tasks.
void HubDrawListCreate();
