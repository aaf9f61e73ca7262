// The large menu module's work block, shared by its frame and every page, and
// the three words of its background picture. Pages address the block by its
// fixed offsets.
#pragma once

#include <cstdint>

#include "game/core/motion/motion_binding.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct BigMenuWork {
  rex::be<uint32_t> request_1697;        // +0x00 texture package of the sprite group
  rex::be<uint32_t> request_1696;        // +0x04 layout sprite sheet
  rex::be<uint32_t> request_1700;        // +0x08 animation data
  rex::be<uint32_t> request_1699;        // +0x0C preview sound
  rex::be<uint32_t> request_2573;        // +0x10 question message
  rex::be<uint32_t> message_data;        // +0x14 data of file 2573
  rex::be<int32_t> question_player;      // +0x18 player whose pad answers the question
  rex::be<uint32_t> parked_update[2];    // +0x1C side A's, +0x20 side B's update while the other side asks
  rex::be<uint32_t> question_answer;     // +0x24 guest function called with 1 (yes) or 0 (no)
  rex::be<uint32_t> question_hook;       // +0x28 guest function called with the task each frame, 0 = none
  rex::be<uint32_t> question_next;       // +0x2C state entered once the question is over
  rex::be<uint32_t> anim_data;           // +0x30 data of file 1700
  rex::be<uint32_t> texture_package;     // +0x34 data of file 1697 (word 0 of the group)
  rex::be<uint32_t> layout_sheet;        // +0x38 data of file 1696
  rex::be<uint32_t> preview_sound;       // +0x3C data of file 1699
  rex::be<uint32_t> main_task;           // +0x40
  rex::be<uint32_t> side_tasks[2];       // +0x44 the controller page's sides A and B
  rex::be<uint32_t> draw_list_task;      // +0x4C
  rex::be<uint32_t> anim_sprites[3];     // +0x50
  rex::be<uint32_t> group;               // +0x5C
  rex::be<int32_t> cursor;               // +0x60 top-menu item, or the page's row
  rex::be<int32_t> side_b_cursor;        // +0x64 side B's item (side A's is the cursor)
  rex::be<int32_t> edited_rows[2];       // +0x68 each side's assignment row being edited, -1 = none
  rex::be<int32_t> unsaved;              // +0x70 1 once a page changed a stored setting
  rex::be<int32_t> dialog_files_ready;   // +0x74 1 once the save dialog's files are installed
  rex::be<uint32_t> request_1328;        // +0x78
  rex::be<uint32_t> request_1277;        // +0x7C
  rex::be<uint32_t> request_1278;        // +0x80
  rex::be<uint32_t> request_2572;        // +0x84
  rex::be<uint32_t> dialog_sheet_a;      // +0x88 data of file 1328
  rex::be<uint32_t> dialog_sheet_b;      // +0x8C data of file 2572
  rex::be<uint32_t> data_1277;           // +0x90
  rex::be<uint32_t> data_1278;           // +0x94
  rex::be<uint32_t> size_1277;           // +0x98
  rex::be<uint32_t> size_1278;           // +0x9C
  uint8_t save_descriptor[28];           // +0xA0 handed to the save-record maker; nothing here writes it
  rex::be<uint32_t> save_record;         // +0xBC the data page's save record block
  rex::be<int32_t> display_data_ready;   // +0xC0 1 once the display page's sheet is installed
  rex::be<int32_t> highlight;            // +0xC4 the layout view's highlight pulse
  rex::be<float> content_level;          // +0xC8 the display views' content level
  rex::be<float> press_level;            // +0xCC the layout view's press level
  rex::be<uint32_t> request_1698;        // +0xD0 display page sheet
  rex::be<uint32_t> data_1698;           // +0xD4
  uint8_t unused_216[8];                 // +0xD8
  rex::be<int32_t> pad_files_ready;      // +0xE0 1 once the controller page's files are installed
  rex::be<uint32_t> model_tasks[2];      // +0xE4 the sides' model display tasks
  rex::be<uint32_t> vibration_tests[2];  // +0xEC the vibration tests of players 0 and 1
  rex::be<uint32_t> pad_requests[4];     // +0xF4 files 1750, 1751, 1749 and 0x20005
  rex::be<uint32_t> model_file;          // +0x104 data of file 1750: the controller model
  rex::be<uint32_t> model_motions;       // +0x108 data of file 1749: the instances' motions
  rex::be<uint32_t> bound_motions;       // +0x10C data of file 1751: the binding's motions
  rex::be<uint32_t> pad_package;         // +0x110 data of file 0x20005: the controller picture's textures
  rex::be<uint32_t> model_handle;        // +0x114 the model file's switch selection
  rex::be<uint32_t> instances[2];        // +0x118 the sides' model instances
  MotionBinding pad_binding;             // +0x120 the controller model's motion binding
};
REX_CHECK_OFFSET(BigMenuWork, message_data, 0x14);
REX_CHECK_OFFSET(BigMenuWork, question_answer, 0x24);
REX_CHECK_OFFSET(BigMenuWork, anim_data, 0x30);
REX_CHECK_OFFSET(BigMenuWork, main_task, 0x40);
REX_CHECK_OFFSET(BigMenuWork, draw_list_task, 0x4C);
REX_CHECK_OFFSET(BigMenuWork, anim_sprites, 0x50);
REX_CHECK_OFFSET(BigMenuWork, group, 0x5C);
REX_CHECK_OFFSET(BigMenuWork, cursor, 0x60);
REX_CHECK_OFFSET(BigMenuWork, unsaved, 0x70);
REX_CHECK_OFFSET(BigMenuWork, request_1328, 0x78);
REX_CHECK_OFFSET(BigMenuWork, dialog_sheet_a, 0x88);
REX_CHECK_OFFSET(BigMenuWork, size_1278, 0x9C);
REX_CHECK_OFFSET(BigMenuWork, save_descriptor, 0xA0);
REX_CHECK_OFFSET(BigMenuWork, save_record, 0xBC);
REX_CHECK_OFFSET(BigMenuWork, display_data_ready, 0xC0);
REX_CHECK_OFFSET(BigMenuWork, press_level, 0xCC);
REX_CHECK_OFFSET(BigMenuWork, request_1698, 0xD0);
REX_CHECK_OFFSET(BigMenuWork, data_1698, 0xD4);
REX_CHECK_OFFSET(BigMenuWork, side_tasks, 0x44);
REX_CHECK_OFFSET(BigMenuWork, side_b_cursor, 0x64);
REX_CHECK_OFFSET(BigMenuWork, edited_rows, 0x68);
REX_CHECK_OFFSET(BigMenuWork, pad_files_ready, 0xE0);
REX_CHECK_OFFSET(BigMenuWork, model_tasks, 0xE4);
REX_CHECK_OFFSET(BigMenuWork, vibration_tests, 0xEC);
REX_CHECK_OFFSET(BigMenuWork, pad_requests, 0xF4);
REX_CHECK_OFFSET(BigMenuWork, model_file, 0x104);
REX_CHECK_OFFSET(BigMenuWork, model_handle, 0x114);
REX_CHECK_OFFSET(BigMenuWork, instances, 0x118);
REX_CHECK_OFFSET(BigMenuWork, pad_binding, 0x120);
REX_CHECK_SIZE(BigMenuWork, 0x120 + 8260);

REX_DECLARE_GLOBAL(BigMenuWork, gBigMenuWork);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gBigMenuBgTask);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gBigMenuBgData);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gBigMenuBgRequest);
