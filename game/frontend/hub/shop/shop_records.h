// Sub-screen E's record: every resource and shared value of the skill shop,
// one static record in the order its fields lie in the image.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/frontend/hub/shop/constants.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct ScreenEGlobalsRecord {
  Vec4 board_scale;  // +0 x and y scale the board-linked elements' quads
  Vec4 tint;         // +16 colour of the board-linked elements, cursor lines, picture and numbers
  Matrix44 panel;    // +32 placement of E's 3D models; its translation y bobs
  rex::be<int32_t> save_descriptor[shop::kDescriptorWords];  // +96 handed to the save stamp
  rex::be<uint32_t> pool_block;                              // +124 the save copy, 0 while there is none
  rex::be<int32_t> confirm_choice;                           // +128 the purchase prompt's: 0 yes, 1 no
  rex::be<int32_t> mode;                                     // +132 the cursor's row, 0 to 4
  rex::be<int32_t> prices[shop::kRows];                      // +136 in points
  rex::be<int32_t> draws[shop::kRows];                       // +156 each row's skill, kSkillDrawNone for none
  rex::be<uint32_t> tasks[shop::kTaskSlots];                 // +176 child tasks by screen element
  rex::be<uint32_t> sprite_sets[shop::kSpriteSets];          // +300 sheets of files 910, 2325, 913, 1103, 539
  rex::be<uint32_t> data[shop::kFileSlots];                  // +320 loaded-data handles by file slot
  rex::be<uint32_t> models[shop::kModels];                   // +432 model instances (pool blocks)
  rex::be<uint32_t> track_states[shop::kTrackStates];        // +440 track-state tables (pool blocks)
  rex::be<uint32_t> buffers[shop::kBuffers];                 // +456 pointers into loaded data
  rex::be<uint32_t> requests[shop::kFileSlots];              // +552 load requests by file slot
  rex::be<int32_t> tick_timer;                               // +664 frames to the counter's next tick
};
REX_CHECK_OFFSET(ScreenEGlobalsRecord, save_descriptor, 96);
REX_CHECK_OFFSET(ScreenEGlobalsRecord, prices, 136);
REX_CHECK_OFFSET(ScreenEGlobalsRecord, tasks, 176);
REX_CHECK_OFFSET(ScreenEGlobalsRecord, data, 320);
REX_CHECK_OFFSET(ScreenEGlobalsRecord, requests, 552);
REX_CHECK_SIZE(ScreenEGlobalsRecord, 668);

REX_DECLARE_GLOBAL(ScreenEGlobalsRecord, ScreenEGlobals);
