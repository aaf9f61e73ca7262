// Screen K: the top menu, a carousel of six or seven items on a tilted ring
// seen in perspective. The item in front is the choice; a label, a detail
// sprite and a preview picture name it. The scene flow loads the screen's five
// files, starts it, releases it when it is left and resets it on every
// dispatch. The screen's states, in order: the first state (files taken over,
// the opening sprites), the intro timeline (the ring built and flown in), the
// menu (turns, confirm, back) and the exit wait.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/frontend/screen_k/constants.h"
#include "game/render/shapes/shape_data.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

using ScreenKRequestWords = rex::be<uint32_t>[screen_k::kRequests];
using ScreenKSetWords = rex::be<uint32_t>[screen_k::kSpriteSets];
using ScreenKDataWords = rex::be<uint32_t>[screen_k::kDataBlocks];
using ScreenKTaskWords = rex::be<uint32_t>[screen_k::kTaskSlots];
using ScreenKItemImageRecords = ShapeEntry[screen_k::kMaxItems];
using ScreenKItemFrameRecords = ShapeFrameKey[screen_k::kMaxItems];
using ScreenKItemPartRecords = ShapePartKey[screen_k::kMaxItems];

// The requests of files 541, 542, 539, 540 and 545; 0 = none.
REX_DECLARE_GLOBAL(ScreenKRequestWords, gScreenKRequests);
// The sprite-set table: set 0 = the sheet of file 541, set 1 = that of file 539.
REX_DECLARE_GLOBAL(ScreenKSetWords, gScreenKSpriteSets);
// The data blocks of files 542, 540 and 545 (the preview pictures).
REX_DECLARE_GLOBAL(ScreenKDataWords, gScreenKData);
// 0 to 4 the opening sprites' animation tasks, 5 to 11 the item tasks, 12 the
// template sprite's, 13 the detail sprite's and 14 the set-1 sprite's
// animation tasks, 15 the preview task; 0 = none.
REX_DECLARE_GLOBAL(ScreenKTaskWords, gScreenKTasks);
// Each item's own image entry with its one-key frame and part tracks.
REX_DECLARE_GLOBAL(ScreenKItemImageRecords, gScreenKItemImages);
REX_DECLARE_GLOBAL(ScreenKItemFrameRecords, gScreenKItemFrames);
REX_DECLARE_GLOBAL(ScreenKItemPartRecords, gScreenKItemParts);

// The main task's work area (task +48); the timeline keeps an animation task's layout.
struct ScreenKMainWork {
  rex::be<int32_t> last_key;  // +48 the timeline key whose event fired last
  uint8_t unused_4[4];
  rex::be<int32_t> counter;     // +56 the uncover countdown, then the turn and exit counters
  rex::be<int32_t> selection;   // +60
  rex::be<int32_t> item_count;  // +64
  rex::be<uint32_t> timeline;   // +68 image entry of the timeline
  rex::be<float> timeline_length;
  rex::be<float> timeline_position;  // +76
  rex::be<float> timeline_step;
  rex::be<float> part_length;
  rex::be<float> part_position;
  rex::be<float> part_step;  // +92
};
REX_CHECK_OFFSET(ScreenKMainWork, counter, 8);
REX_CHECK_OFFSET(ScreenKMainWork, timeline, 20);
REX_CHECK_OFFSET(ScreenKMainWork, timeline_position, 28);
REX_CHECK_SIZE(ScreenKMainWork, 48);

// An item task's work area (task +48).
struct ScreenKItemWork {
  uint8_t unused_0[8];
  rex::be<int32_t> remaining;  // +56 frames left of the movement
  rex::be<int32_t> slot;       // +60 ring slot, 0 in front
  rex::be<int32_t> direction;  // +64 +1 or -1 during a turn
  uint8_t unused_20[28];
  rex::be<uint32_t> element;  // +96 the item's draw task
  rex::be<float> radius;      // +100
  rex::be<float> tilt;        // +104 of the item's circle
  rex::be<float> angle;       // +108 on the circle
};
REX_CHECK_OFFSET(ScreenKItemWork, remaining, 8);
REX_CHECK_OFFSET(ScreenKItemWork, element, 48);
REX_CHECK_OFFSET(ScreenKItemWork, angle, 60);
REX_CHECK_SIZE(ScreenKItemWork, 64);

// The preview task's work area (task +48).
struct ScreenKPreviewWork {
  rex::be<uint32_t> data;        // +48 the pictures' data block
  rex::be<uint32_t> data_param;  // +52
  rex::be<int32_t> shown;        // +56 picture shown, -1 = none yet
  rex::be<int32_t> wanted;       // +60 the selection
  rex::be<int32_t> fade;         // +64 0 steady, 10 to 1 fading in, -1 to -10 fading out
  uint8_t unused_20[12];
  Vec4 place;  // +80 x and y: the picture's centre
};
REX_CHECK_OFFSET(ScreenKPreviewWork, fade, 16);
REX_CHECK_OFFSET(ScreenKPreviewWork, place, 32);
REX_CHECK_SIZE(ScreenKPreviewWork, 48);

// The scene flow's entries: the load closes and frees what an earlier run
// left, builds the item records and queues the five files; the release ends
// every task of the screen and lets the files go; the reset forgets them.
void ScreenKLoad();
void ScreenKStart();
void ScreenKRelease();
void ScreenKReset();
// The screen's copies of the shared sprite routines, over gScreenKSpriteSets.
// The descriptor fill keeps descriptor word +4, where the screen counts its
// label fades; an image the set lacks leaves the descriptor as it is (logged).
void ScreenKSpriteDescInit(uint32_t desc, int32_t set, int32_t image);
void ScreenKSpriteAnimTask(uint32_t task);
// Posts the element as SpriteDescDrawTask does, with draw flags 0.
void ScreenKSpriteDescDrawTask(uint32_t task);

// The main task's states.
void ScreenKFirstState(uint32_t task);
void ScreenKIntroState(uint32_t task);
void ScreenKMenuState(uint32_t task);
void ScreenKMoveWait(uint32_t task);
void ScreenKExitWait(uint32_t task);

// The item tasks: fly in, stand, turn by one slot.
void ScreenKItemApproach(uint32_t task);
void ScreenKItemPlace(uint32_t task);
void ScreenKItemRotate(uint32_t task);
// The angle of ring slot `slot` of `count`.
float ScreenKSlotAngle(int32_t slot, int32_t count);

// The preview picture, and the label's two fading draws during a turn.
void ScreenKPreviewTask(uint32_t task);
void ScreenKLabelFadeOut(uint32_t task);
void ScreenKLabelFadeIn(uint32_t task);
