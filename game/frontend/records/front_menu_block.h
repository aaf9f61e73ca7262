// The front-end menu's block and the work areas of its side and cell tasks:
// the records that the menu's companion screens and the resource-set screen
// read and write, below the screens themselves.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

namespace front_menu {
// One cell task per grid position and one for each of the two decorations;
// the count sizes the block's task table.
inline constexpr int32_t kCellTasks = 24;
}  // namespace front_menu

inline constexpr uint8_t kFrontMenuSideInactive = 0xFF;
inline constexpr uint8_t kFrontMenuPhaseSelect = 2;
inline constexpr uint8_t kFrontMenuPhaseReleased = 3;

struct FrontMenuBlock {
  rex::be<uint32_t> image_request;                      // +0 file 899's request
  rex::be<uint32_t> sheet_request;                      // +4 file 898's request
  rex::be<uint32_t> image_data;                         // +8 [imageData] file 899's data (0 = none)
  rex::be<uint32_t> sheet_data;                         // +12 [sheetData] file 898's data, the sheet
  rex::be<uint32_t> menu_task;                          // +16
  rex::be<uint32_t> side_task[2];                       // +20 side tasks A and B
  rex::be<uint32_t> draw_task;                          // +28 the draw-list task
  rex::be<uint32_t> cell_task[front_menu::kCellTasks];  // +32 one per grid position 0..23
  uint8_t variant;                                      // +128 [gFrontMenuEntryMode] 2, 3 or 4
  uint8_t arrangement;                                  // +129 which pads choose which side, 0..3
  uint8_t phase;                                        // +130 kFrontMenuPhaseSelect / ...Released
  uint8_t dialog_open;                                  // +131 1 while the menu's dialog is open
  uint8_t current_item[2];                              // +132 the item under each slot's cursor
  uint8_t use_saved_set[2];                             // +134 per slot: 1 = the saved set
  rex::be<uint32_t> unlock_shown;                       // +136 the mask the grid images show
  rex::be<uint32_t> group;                              // +140 the element group (43 slots)
  uint8_t set_record_gap[32];                           // +144 [setRecord] the battle's gSkillSelection
  rex::be<uint32_t> unlock_mask;                        // +176 [gFrontMenuUnlockMask] bit n = item n
};
REX_CHECK_OFFSET(FrontMenuBlock, cell_task, 32);
REX_CHECK_OFFSET(FrontMenuBlock, variant, 128);
REX_CHECK_OFFSET(FrontMenuBlock, unlock_shown, 136);
REX_CHECK_OFFSET(FrontMenuBlock, unlock_mask, 176);
REX_CHECK_SIZE(FrontMenuBlock, 180);

// The work area of a side task, from the task's +48 on.
struct FrontMenuSideWork {
  uint8_t status;                    // +0 of the current item: 0 locked, 1 random, 2 available
  uint8_t position;                  // +1 the cursor's grid position
  uint8_t prev_position;             // +2 before the last move
  uint8_t unused_3;                  // +3
  uint8_t pad_index;                 // +4 0 player 0's pad, 1 the merged pads of 1-3, kFrontMenuSideInactive
  uint8_t slot;                      // +5 selection slot
  uint8_t side;                      // +6 0 left, 1 right
  uint8_t unused_7;                  // +7
  rex::be<uint32_t> cursor_element;  // +8 1 + task index
  rex::be<uint32_t> return_state;    // +12 input state to go back to
  rex::be<uint32_t> next_state;      // +16 state after a confirmed choice
  rex::be<float> slide_step;         // +20
  rex::be<float> slide_t;            // +24 0..1
  rex::be<float> slide_from[2];      // +28
  uint8_t unused_36[4];              // +36
  rex::be<float> slide_to[2];        // +40
};
REX_CHECK_OFFSET(FrontMenuSideWork, pad_index, 4);
REX_CHECK_OFFSET(FrontMenuSideWork, slide_to, 40);
REX_CHECK_SIZE(FrontMenuSideWork, 48);

// The work area of a cell task, from the task's +48 on; its element is 13 + position.
struct FrontMenuCellWork {
  rex::be<uint32_t> frames;        // +0 [cellFrames] the wobble's frame counter
  rex::be<uint32_t> position;      // +4 [cellPosition] 0..23
  rex::be<float> wobble_x;         // +8
  rex::be<float> wobble_rate;      // +12
  rex::be<float> wobble_amp;       // +16
  rex::be<float> wobble_v;         // +20
  rex::be<float> rest_depth;       // +24
  rex::be<float> shrink_scale[2];  // +28
};
REX_CHECK_OFFSET(FrontMenuCellWork, rest_depth, 24);
REX_CHECK_SIZE(FrontMenuCellWork, 36);

REX_DECLARE_GLOBAL(FrontMenuBlock, gFrontMenu);
// The last confirmed item of each selection slot.
REX_DECLARE_GLOBAL(uint8_t[2], gFrontMenuSavedSelection);
// The largest signed byte +180 of the loaded player records seen during the selection.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gFrontMenuRecordByteMax);
