// Screen I: the front-end menu's three-item carousel (menu variant 3). The
// menu loads, starts and releases it; the screen loads its three files,
// uncovers, plays its intro and lets the controlling player turn the
// carousel and choose the item at the front. A choice goes into the game
// state and control goes back to the menu, which may send it back to the
// selection (ScreenIStateReenter); a cancel leaves for scene 5.
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_globals.h"

// One placement of an item's element; the place table gives one per place.
struct ScreenIPlacement {
  rex::be<float> x;
  rex::be<float> y;
  rex::be<float> depth;
  rex::be<float> scale_x;
  rex::be<float> scale_y;
  rex::be<float> brightness;
};
REX_CHECK_SIZE(ScreenIPlacement, 24);

// The work area of an item task, from the task's +48 on.
struct ScreenIItemWork {
  rex::be<int32_t> item;          // +48 the item number, 0 to 2
  rex::be<int32_t> step;          // +52 of the running move or slide
  rex::be<int32_t> place;         // +56 0 (the front) to 2
  ScreenIPlacement current;       // +60
  rex::be<int32_t> target_place;  // +84
  ScreenIPlacement target;        // +88
};
REX_CHECK_OFFSET(ScreenIItemWork, place, 56 - 48);
REX_CHECK_OFFSET(ScreenIItemWork, current, 60 - 48);
REX_CHECK_OFFSET(ScreenIItemWork, target_place, 84 - 48);
REX_CHECK_OFFSET(ScreenIItemWork, target, 88 - 48);
REX_CHECK_SIZE(ScreenIItemWork, 64);

// The screen's globals [gScreenIBlock: +0 the requests, +24 the main task, +48 the selection]. A word is 0 when it
// holds nothing; a task word is cleared when its task ends.
using ScreenIWords3 = rex::be<uint32_t>[3];
using ScreenIWords6 = rex::be<uint32_t>[6];
REX_DECLARE_GLOBAL(ScreenIWords3, gScreenIRequests);  // files 925, 924, 932
REX_DECLARE_GLOBAL(ScreenIWords3, gScreenIData);      // the package, the animation data, the sheet
// The main task, the animated sprite, the three item tasks in creation order, the stream queue.
REX_DECLARE_GLOBAL(ScreenIWords6, gScreenITasks);
// The item at the front, 0 to 2; it keeps its value from one visit to the next.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScreenISelection);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gScreenIGroup);

// The menu's entries. The load first lets go of whatever the screen still holds.
void ScreenILoad();
void ScreenIRelease();
void ScreenIStart();

// The main task's states.
void ScreenIStateWaitFiles(uint32_t task);
void ScreenIStateUncover(uint32_t task);
void ScreenIStateSetUp(uint32_t task);
void ScreenIStateIntro(uint32_t task);
void ScreenIStateCarouselStart(uint32_t task);
// The menu's way back into the selection [ScreenIResume].
void ScreenIStateReenter(uint32_t task);
void ScreenIStateReenterIntro(uint32_t task);
void ScreenIStateSelect(uint32_t task);
void ScreenIStateMoveWait(uint32_t task);
void ScreenIStateDecided(uint32_t task);
void ScreenIStateHandBack(uint32_t task);

// The exit function of every task the screen holds: clears the task's slot.
void ScreenITaskEnded(uint32_t task);
// The main task's exit function. The main task ends only in the release, which has let go of everything before,
// or in the scene dispatcher's hard switch, which has closed every request and emptied the pool: the screen then
// forgets its files and its group as well.
void ScreenIMainTaskEnded(uint32_t task);

// The item tasks' states, and the turn that gives every item its place for the selection.
void ScreenIItemStateInit(uint32_t task);
void ScreenIRotateItems(int32_t selection);
void ScreenIItemStateMoveStart(uint32_t task);
void ScreenIItemStateMove(uint32_t task);
void ScreenIItemStateConverge(uint32_t task);
void ScreenIItemStateDecided(uint32_t task);

// Shared by the screen's files.
// Whether item `item` is locked: the game state allows only items up to its highest choosable one.
bool ScreenIItemLocked(int32_t item);
// 1.0 for an item that may be chosen, the dim alpha for a locked one.
float ScreenIItemAlpha(int32_t item);
// The image entry of the place table when the sheet holds it whole (three frame and part records), else 0.
uint32_t ScreenIPlaceTable();
ScreenIItemWork& ScreenIItemWorkOf(uint32_t task);
// The main task's timer, a frame count in every state but the hand-back's, which keeps a float there.
rex::be<int32_t>& ScreenITimer(uint32_t task);
// Stores a task the screen now holds in its slot and makes its end clear the slot.
void ScreenIHoldTask(int32_t slot, uint32_t task);
// Switches a task to the state `F` from the next frame on; the main task's states are logged.
void ScreenISwitch(uint32_t task, uint32_t state);
template <auto F>
void ScreenIGoTo(uint32_t task) {
  ScreenISwitch(task, rex::GuestAddressOfFunction<F>());
}
