// The page viewer's records: its statics (the turn's progress, the page, the
// open mode, its tasks by role, its file slots and the content of each role)
// and the work areas of its main task, its page-number task and its page tasks.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/frontend/hub/pages/constants.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

using ScreenCTaskTable = rex::be<uint32_t>[pages::kTaskCount];
using ScreenCSlotTable = rex::be<uint32_t>[pages::kSlotCount];
using ScreenCContentTable = rex::be<uint32_t>[pages::kContentCount];

// Progress of the running page turn, 0.0 to 1.0.
REX_DECLARE_GLOBAL(rex::be<float>, ScreenCTurnProgress);
// The page shown, 0 to 7.
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenCPage);
// 0: chosen from the hub's menu; otherwise the first-visit showing.
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenCOpenMode);
// Tasks by role: [0], [1], [2] and [5] to [8] the animation tasks of the seven
// sprite elements ([5], [6] the two layers of the previous-page arrow, [7],
// [8] those of the next-page arrow), [3] the page number, [4] the page.
REX_DECLARE_GLOBAL(ScreenCTaskTable, ScreenCTasks);
// Loaded-data handles and load requests by file slot.
REX_DECLARE_GLOBAL(ScreenCSlotTable, ScreenCData);
REX_DECLARE_GLOBAL(ScreenCSlotTable, ScreenCRequests);
// The loaded data of each role (pages::kSheetRole and the page ring's roles);
// [5] and [6] are also the sprite-set table of the viewer's sprite helpers.
REX_DECLARE_GLOBAL(ScreenCContentTable, ScreenCContent);

// The work area of the viewer's main task.
struct ScreenCWork {
  rex::be<int32_t> direction;  // +0 of the running turn: +1 forward, -1 back
  rex::be<uint32_t> unused_4;
  rex::be<int32_t> countdown;  // +8 frames left of the opening
};
REX_CHECK_OFFSET(ScreenCWork, countdown, 8);

// The work area of the page-number task.
struct ScreenCPageNumberWork {
  rex::be<uint16_t> visible;  // +0 drawn when non-zero
  uint8_t unused_2[2];
  rex::be<uint32_t> flags;          // +4 bit 0 centres the image on its place
  rex::be<uint32_t> package;        // +8 texture package of the digits
  rex::be<uint32_t> package_param;  // +12
  rex::be<int32_t> image;           // +16 the page + 8
  Vec4 placement;                   // +20 x, y, depth and w
};
REX_CHECK_OFFSET(ScreenCPageNumberWork, image, 16);
REX_CHECK_SIZE(ScreenCPageNumberWork, 36);

// How a page task draws its page.
enum ScreenCPageRole : uint16_t { kPageSteady = 0, kPageFadingIn = 1, kPageFadingOut = 2 };

// The work area of a page task.
struct ScreenCPageWork {
  rex::be<uint16_t> role;  // +0 ScreenCPageRole
  uint8_t unused_2[2];
  rex::be<uint32_t> package;        // +4 the page file's content
  rex::be<uint32_t> package_param;  // +8 0x110000 + page
  rex::be<int32_t> image;           // +12 always 0
};
REX_CHECK_SIZE(ScreenCPageWork, 16);

ScreenCWork& ScreenCWorkOf(uint32_t task);
ScreenCPageNumberWork& ScreenCPageNumberWorkOf(uint32_t task);
ScreenCPageWork& ScreenCPageWorkOf(uint32_t task);
