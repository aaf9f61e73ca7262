// Screen L's block: the words of the side-choice screen that the front-end
// menu reads (the task and the group) and writes (the scene argument), below
// the menu and the screen.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct ScreenLBlock {
  rex::be<uint32_t> requests[2];  // +0 [gScreenLRequests] the data block's file, then the sheet's
  rex::be<uint32_t> data[2];      // +8 [gScreenLData] the group's data block, the relocated sheet
  rex::be<uint32_t> task;         // +16 [gScreenLTask] the main task, 0 once it has ended
  uint8_t unused_20[12];          // +20
  rex::be<int32_t> scene_arg;     // +32 [gScreenLSceneArg] written by FrontMenuLoad; 1 = show the stored choice
  rex::be<uint32_t> group;        // +36 [gScreenLGroup] the screen's element group
};
REX_CHECK_OFFSET(ScreenLBlock, data, 8);
REX_CHECK_OFFSET(ScreenLBlock, task, 16);
REX_CHECK_OFFSET(ScreenLBlock, scene_arg, 32);
REX_CHECK_OFFSET(ScreenLBlock, group, 36);
REX_CHECK_SIZE(ScreenLBlock, 40);

REX_DECLARE_GLOBAL(ScreenLBlock, gScreenLBlock);
