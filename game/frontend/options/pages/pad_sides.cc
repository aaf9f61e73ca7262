/*
 * Runs each side of the controller page as its own task, moving through idle, fade-in and run
 * states. Idle waits for a pad, builds the panel and passes on to the fade-in, which leads to the
 * run state. Run handles the two items and the cursor, and falls back to idle when the side's pads
 * are gone. Idle and fade-in share one counter in the task's work area. The logic is written once
 * with a side argument, and thin A and B entry points bind that argument, since a task function
 * receives only its task.
 */
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/options/pages/pad_page.h"
#include "game/frontend/options/pages/pad_page_elements.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/options/shared/stored_settings.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// The counter is the first word of the task's work area, so no other state of this task may use
// that word for something else while a fade is counting.
rex::be<int32_t>& PadSideCount(uint32_t task) {
  return *reinterpret_cast<rex::be<int32_t>*>(&rex::GuestPtr<TaskRecord>(task)->work[0]);
}

// These three pickers give the address of the side's own entry point, used both to switch states
// and to recognise the current one.
uint32_t PadSideIdleState(int32_t side) {
  return side == 0 ? rex::GuestAddressOfFunction<&PadSideIdleA>() : rex::GuestAddressOfFunction<&PadSideIdleB>();
}
uint32_t PadSideFadeInState(int32_t side) {
  return side == 0 ? rex::GuestAddressOfFunction<&PadSideFadeInA>() : rex::GuestAddressOfFunction<&PadSideFadeInB>();
}
uint32_t PadSideRunState(int32_t side) {
  return side == 0 ? rex::GuestAddressOfFunction<&PadSideRunA>() : rex::GuestAddressOfFunction<&PadSideRunB>();
}

// The animated sprite of a side plays the item's picture: 12 + type on item 0, 15 on item 1.
void PadSideAnimation(int32_t side) {
  // Reads the cursor itself, so it must be called after the cursor has moved.
  const int32_t item = PadSideCursor(side);
  BigMenuAnimSpritePlay(1 + side, item == 0 ? 12 + PadEditConfig(side)[kPadConfigType] : 15);
}

void PadSidePanelBuild(int32_t side) {
  gBigMenuWork->edited_rows[side] = -1;
  PadSideBaseShow(side);
  // Both items are first drawn at rest, then the one under the cursor is drawn again highlighted
  // on the same elements.
  PadItemPlate(side, 0, PadLook::kNormal);
  PadItemPlate(side, 1, PadLook::kNormal);
  PadItemValue(side, 0, PadLook::kNormal);
  PadItemValue(side, 1, PadLook::kNormal);
  const int32_t cursor = PadSideCursor(side);
  PadItemPlate(side, cursor, PadLook::kHighlight);
  PadItemValue(side, cursor, PadLook::kHighlight);
  PadItemArrows(side, cursor, true);
  PadPagePlaceScaled(13 + side, 2 + side, 122, 122, 0, 0, 1.0f);
  const int32_t type = PadEditConfig(side)[kPadConfigType];
  if (type == kPadTypeCustom && cursor == 0) PadCustomMarker(side, true);
  // Each k owns four element numbers, two per side: k = 7 on side B uses 64 here and 66 for the
  // companion that PadSidePanelClear removes.
  for (int32_t k = 0; k < 8; ++k)
    PadPagePlacePart(35 + 4 * k + side, 2 + side, 48 + k, 45, 0, 0, options::kCentreFactor);
  PadAssignShowList(side, type);
  BigMenuAnimSpriteSpawn(1 + side);
  // Plays the type picture whatever the cursor says. Both callers here set the cursor to 0 first,
  // so picture and highlighted item agree.
  BigMenuAnimSpritePlay(1 + side, 12 + type);
}

// Takes the panel out of use but leaves the base image alone; the idle state removes that.
void PadSidePanelClear(int32_t side) {
  BigMenuWork& w = *gBigMenuWork;
  const int32_t cursor = PadSideCursor(side);
  for (int32_t item = 0; item < 2; ++item) {
    if (item == cursor) {
      PadItemPlate(side, item, PadLook::kChosen);
      PadItemArrows(side, item, false);
      PadItemValue(side, item, PadLook::kChosen);
    } else {
      PadItemPlate(side, item, PadLook::kDim);
      PadItemValue(side, item, PadLook::kDim);
    }
  }
  for (int32_t k = 0; k < 8; ++k) {
    PadPagePlacePart(35 + 4 * k + side, 2 + side, 48 + k, 47, -1, 0, options::kCentreFactor);
    SpriteRemove(37 + 4 * k + side);
  }
  SpriteRemove(13 + side);
  SpriteRemove(15 + side);
  // The slot is zeroed along with the kill, so a second clear does not kill the same task again.
  if (w.model_tasks[side] != 0) TaskKill(w.model_tasks[side]);
  w.model_tasks[side] = 0u;
  BigMenuAnimSpritePlay(1 + side, kAnimSpriteEnd);
  w.anim_sprites[1 + side] = 0u;
}

void PadSideStart(int32_t side) {
  // The cursor is reset before the build, because the build highlights the item it points at.
  PadSideCursor(side) = 0;
  uint32_t first = PadSideIdleState(side);
  if (PadSideConnected(side)) {
    PadSidePanelBuild(side);
    first = PadSideFadeInState(side);
  }
  // The side is added to the priority, so the two tasks get neighbouring but different priorities.
  const uint32_t task = TaskCreateNamed(first, 0, options::kPadSidePriority + static_cast<uint32_t>(side),
                                        options::kGroupBits, options::kMainClassBits, options::kPadSideTaskName);
  gBigMenuWork->side_tasks[side] = task;
  // Creation can yield 0, and then there is no work area to write to.
  if (task != 0) PadSideCount(task) = 0;
}

void PadSideIdle(uint32_t task, int32_t side) {
  rex::be<int32_t>& count = PadSideCount(task);
  const int32_t base = 2 + side;
  // Counts below 20 only lower the base's level, by one kFadeStep per update. The return means a
  // pad that connects meanwhile is not noticed until the count is through.
  if (count < 20) {
    count = count + 1;
    if ((SpriteGetState(base) & 0x8) == 0)
      SpriteSetVec3A(base, 1.0f, 1.0f, 1.0f, 1.0f - static_cast<float>(count) * options::kFadeStep);
    return;
  }
  if (count == 20) {
    // Moving on to 21 makes the removal happen once; later updates only look for a pad.
    count = 21;
    if ((SpriteGetState(base) & 0x8) == 0) SpriteRemove(base);
  }
  if (!PadSideConnected(side)) return;
  PadSideCursor(side) = 0;
  PadSidePanelBuild(side);
  // The fade-in counts up from this same word, so it must be 0 before the switch.
  count = 0;
  BigMenuSwitch(task, PadSideFadeInState(side));
}

void PadSideFadeIn(uint32_t task, int32_t side) {
  rex::be<int32_t>& count = PadSideCount(task);
  count = count + 1;
  SpriteSetVec3A(2 + side, 1.0f, 1.0f, 1.0f, static_cast<float>(count) * options::kFadeStep);
  // The twentieth update ends the fade. The level is then set to exactly 1, so it does not depend
  // on how 20 * kFadeStep rounds.
  if (count < 20) return;
  SpriteSetVec3A(2 + side, 1.0f, 1.0f, 1.0f, 1.0f);
  // The model appears only once the base is fully shown.
  if (side == 0)
    PadModelShowA();
  else
    PadModelShowB();
  BigMenuSwitch(task, PadSideRunState(side));
}

void PadSideRun(uint32_t task, int32_t side) {
  if (!PadSideConnected(side)) {
    PadSidePanelClear(side);
    return BigMenuSwitch(task, PadSideIdleState(side));
  }
  const uint16_t navigation = PadSideNavigation(side);
  rex::be<int32_t>& cursor = PadSideCursor(side);
  if (side == 0) {
    // Both handlers run on every update, and the flag tells each whether its item holds the
    // cursor; at most one gets 1.
    PadTypeItemA(cursor == 0 ? 1 : 0);
    PadVibItemA(cursor == 1 ? 1 : 0);
  } else {
    PadTypeItemB(cursor == 0 ? 1 : 0);
    PadVibItemB(cursor == 1 ? 1 : 0);
  }
  // A handler may have handed the side's task to the editor or the question.
  if (rex::GuestPtr<TaskRecord>(task)->update != PadSideRunState(side)) return;
  if ((navigation & (PadBtnDown | PadBtnUp)) == 0) return;
  // cursor is a reference to the live value, so the old item has to be copied before the change
  // below.
  const int32_t old = cursor;
  PadItemPlate(side, old, PadLook::kLeave);
  PadItemArrows(side, old, false);
  PadItemValue(side, old, PadLook::kLeave);
  // The custom marker belongs to item 0 only: it goes when the cursor leaves that item and returns
  // below if the type is still custom.
  if (old == 0) PadCustomMarker(side, false);
  cursor = old == 0 ? 1 : 0;  // two items: down and up both go to the other
  PadItemPlate(side, cursor, PadLook::kHighlight);
  PadItemArrows(side, cursor, true);
  PadItemValue(side, cursor, PadLook::kHighlight);
  PadSideAnimation(side);
  if (cursor == 0 && PadEditConfig(side)[kPadConfigType] == kPadTypeCustom) PadCustomMarker(side, true);
  BigMenuSound(options::kSoundMove);
}

}  // namespace

void PadSideStartA() { PadSideStart(0); }
void PadSideStartB() { PadSideStart(1); }
void PadSideIdleA(uint32_t task) { PadSideIdle(task, 0); }
void PadSideIdleB(uint32_t task) { PadSideIdle(task, 1); }
void PadSideFadeInA(uint32_t task) { PadSideFadeIn(task, 0); }
void PadSideFadeInB(uint32_t task) { PadSideFadeIn(task, 1); }
void PadSideRunA(uint32_t task) { PadSideRun(task, 0); }
void PadSideRunB(uint32_t task) { PadSideRun(task, 1); }
void PadSidePanelClearA() { PadSidePanelClear(0); }
void PadSidePanelClearB() { PadSidePanelClear(1); }

REX_FUNC(PadSideStartA);
REX_FUNC(PadSideStartB);
REX_FUNC(PadSideIdleA);
REX_FUNC(PadSideIdleB);
REX_FUNC(PadSideFadeInA);
REX_FUNC(PadSideFadeInB);
REX_FUNC(PadSideRunA);
REX_FUNC(PadSideRunB);
REX_FUNC(PadSidePanelClearA);
REX_FUNC(PadSidePanelClearB);
