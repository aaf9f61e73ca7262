// Screen G, the animated screen that scene 12 shows. It loads its sprite
// sheet and three data blocks, stops all sound and plays an opening of eight
// sprites; then it either asks for scene 25 and covers, or shows image 9 and
// one extra image chosen by the game state, with two circles that grow, hold
// and shrink, two sounds and the dialog of kind 4, and reports to the scene
// flow when the dialog has finished. It reads no pad; frame counts drive it.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_globals.h"

// The module's globals. A slot is 0 when it holds nothing; a task slot is cleared when its task ends.
using ScreenGWords13 = rex::be<uint32_t>[13];
using ScreenGWords4 = rex::be<uint32_t>[4];
using ScreenGWords3 = rex::be<uint32_t>[3];
using ScreenGWords1 = rex::be<uint32_t>[1];
using ScreenGFrames3 = rex::be<int16_t>[3];
// Slots 0-7 the opening sprites' animation tasks, 8 the fade, 9/11 the second pair's animation tasks, 10/12 the
// circles.
REX_DECLARE_GLOBAL(ScreenGWords13, gScreenGTasks);
REX_DECLARE_GLOBAL(ScreenGWords3, gScreenGData);        // the data blocks of files 535, 1328, 2572
REX_DECLARE_GLOBAL(ScreenGWords1, gScreenGSpriteSets);  // set 0: the relocated sheet of file 534
REX_DECLARE_GLOBAL(ScreenGWords4, gScreenGRequests);    // files 534, 535, 1328, 2572
// The image shown beside image 9 in the second part; -1 for none (then the screen ends with scene 25).
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScreenGExtraImage);
// The frames of the reveal's three phases; every load writes the screen's own counts.
REX_DECLARE_GLOBAL(ScreenGFrames3, gScreenGPhaseFrames);

// The front end's log, where the screen names the road its opening ends on.
rex::log::Logger& ScreenGLog();

// The main task's work area from +48 on.
struct ScreenGWork {
  rex::be<int32_t> mark;   // +48 the opening's uncover mark, then the reveal's phase 0 to 3
  rex::be<int32_t> spare;  // +52
  rex::be<int32_t> timer;  // +56 frames left of the opening or of the phase
};
REX_CHECK_OFFSET(ScreenGWork, timer, 8);

// A circle task's work area from +48 on.
struct ScreenGCircleWork {
  Vec4 centre;              // +48 the first frame record's position of the image circled
  rex::be<float> radius;    // +64
  rex::be<float> progress;  // +68 0.0 to 1.0 of the radius, written by the reveal
};
REX_CHECK_OFFSET(ScreenGCircleWork, radius, 16);
REX_CHECK_SIZE(ScreenGCircleWork, 24);

// The scene flow's entries [ScreenGLoad, ScreenGStart, ScreenGRelease, ScreenGReset]. The load lets go of
// whatever the module still holds and asks for its four files (a refused request stays 0, logged); the release
// ends every task of the module and lets go of its files; the reset forgets everything without closing or
// freeing (the dispatcher resets the loader, the pool and the task list after it).
void ScreenGLoad();
void ScreenGStart();
void ScreenGRelease();
void ScreenGReset();

// The main task's states.
void ScreenGStateWaitFiles(uint32_t task);
void ScreenGStatePlay(uint32_t task);
void ScreenGStateReveal(uint32_t task);
void ScreenGStateDialogWait(uint32_t task);
// The circle and fade tasks.
void ScreenGCircleDraw(uint32_t task);
void ScreenGFadeTask(uint32_t task);
// The module's copies of the sprite helpers, over gScreenGSpriteSets.
void ScreenGSpriteDescInit(uint32_t desc, int32_t set, int32_t image);
void ScreenGSpriteAnimTask(uint32_t task);
// The exit function of every task in a slot: clears the slot.
void ScreenGTaskEnded(uint32_t task);

// Shared by the screen's files.
ScreenGWork& ScreenGWorkOf(uint32_t task);
// A sprite of image `image` of set `set` as a draw task and an animation task that plays it once and holds;
// the animation task goes into slot `slot`. Nothing is made (logged) when the sheet lacks the image.
void ScreenGSpritePairCreate(int32_t slot, int32_t set, int32_t image, uint32_t anim_priority, uint32_t draw_priority);
// A task of the module (group 2, class 0x200000) that clears slot `slot` when it ends; 0 when none was free.
uint32_t ScreenGSlotTaskCreate(int32_t slot, uint32_t update, uint32_t priority, const char* name);
// The image entry `image` of the sheet of set `set`; 0 when the sheet is missing or lacks it.
uint32_t ScreenGImageEntry(int32_t set, int32_t image);
