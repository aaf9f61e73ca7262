// Screen H's list keys: back (through the save dialog once an entry was
// chosen), choose (scene 7 for a page's first row, else scene 8 with the
// entry's argument), the cursor moves that shift the marker or scroll the
// window, the page change, and the marker's move between two rows.
#include <algorithm>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_h/constants.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/screen_service.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The draw task's sprite work sits at a fixed offset inside its guest task record, so the result
// refers into guest memory. A zero handle would give an address near the start of memory; test the
// handle first.
SpriteElementWork& ScreenHKeysWorkOf(uint32_t draw) {
  return *rex::GuestPtr<SpriteElementWork>(draw + kSpriteTaskWorkOffset);
}

// The scene is requested before the dialog is tried, and the flow flag is cleared while the
// question is open. With nothing changed, or with a dialog that did not open, control falls
// through: the flag is set, the cover starts and the task ends.
void ScreenHBack(uint32_t task) {
  MenuSoundPlay(screen_h::kBackSound);
  SceneRequest(screen_h::kBackScene, 0);
  if (*gScreenHChanged != 0) {
    FlowFlagClear();
    const int32_t opened = ScreenCalls().DialogOpen(
        screen_h::kDialogKind, (*gScreenHDialogData)[0], (*gScreenHDialogData)[1], 0, 0u, 0u, 0u, 0u,
        gGameState.address() + screen_h::kDialogTargetOffset, screen_h::kDialogQuestion);
    // Only a positive result counts as an open dialog. The early return leaves the flow flag clear
    // and keeps this task alive in its wait state.
    if (opened > 0) {
      ScreenHGoTo<&ScreenHDialogWaitTask>(task);
      return;
    }
    *gScreenHChanged = 0u;
  }
  FlowFlagSet();
  FlowTransitionCover(-1, 0u);
  // The kill comes last because the task's work must not be used afterwards.
  TaskKill(task);
}

// An image has two animation tracks with their own periods. Taking the longer one lets a wait
// cover both.
float ScreenHLongerTrack(int32_t image) {
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(ScreenHImageEntry(image));
  return static_cast<float>(std::max(e.frame_period.Get(), e.part_period.Get()));
}

// A refused row returns before any state changes. Otherwise the choice is recorded and its scene
// queued at once, while work.timer holds back the cover until the marker and flash animations have
// had time to play.
void ScreenHChoose(uint32_t task) {
  ScreenHWork& work = ScreenHWorkOf(task);
  const int32_t page = work.page;
  const int32_t row = work.cursor;
  if (!ScreenHRowAvailable(page, row)) {
    MenuSoundPlay(screen_h::kRefusedSound);
    return;
  }
  MenuSoundPlay(screen_h::kChooseSound);
  const uint32_t cursor = (*gScreenHElements)[screen_h::kCursorElement];
  ScreenHElementShow(cursor, screen_h::kCursorChoiceImage, screen_h::kModeOnceHold, 0);
  if (cursor != 0) ScreenHRowWorkOf(cursor).counter = 0;
  const uint32_t flash = ScreenHDrawCreate(rex::GuestAddressOfFunction<&SpriteDescDrawTask>(), screen_h::kDrawPriority,
                                           screen_h::kFlashImage);
  // The flash takes the marker's position so that it appears on the chosen row.
  if (flash != 0 && cursor != 0) ScreenHKeysWorkOf(flash).position = ScreenHKeysWorkOf(ScreenHDrawOf(cursor)).position;
  ScreenHAnimCreate(rex::GuestAddressOfFunction<&ScreenHSpriteAnimTask>(), screen_h::kAnimPriority, flash,
                    screen_h::kFlashImage, screen_h::kModeOnceHold, 0);
  // The wait is the longest of four tracks. Marker tracks of 12 and 20 frames with flash tracks of
  // 16 and 8 give 20.
  work.timer = static_cast<int32_t>(
      std::max(ScreenHLongerTrack(screen_h::kCursorChoiceImage), ScreenHLongerTrack(screen_h::kFlashImage)));
  // The cover task counts down to 0: a choice of images no frame long covers in the next frame.
  if (work.timer < 1) work.timer = 1;
  // Entries are numbered through all pages, so a row becomes an entry by adding its page's base.
  // ScreenHIntroState splits save_index back into page and row, which reopens the list on this
  // choice.
  const int32_t entry = screen_h::kPageBase[static_cast<size_t>(page)] + row;
  gGameState->save_index = entry;
  FlowRestoreSceneParams();
  *gScreenHChanged = 1u;
  // A first row passes its page number as the scene argument, so kSceneArgs is read just for the
  // other rows.
  if (row == 0) {
    SceneQueuePush(screen_h::kFirstRowScene, page);
  } else {
    SceneQueuePush(screen_h::kEntryScene, int32_t{screen_h::kSceneArgs[static_cast<size_t>(entry)]});
  }
  ScreenHGoTo<&ScreenHCoverTask>(task);
}

// Every row task and the new-entry mark slide to their slots for the new window.
void ScreenHScrollSetUp() {
  for (int32_t e = screen_h::kMarkElement; e < screen_h::kElements; ++e) {
    // The slots between the mark and the first row hold elements that stay in place during a
    // scroll.
    if (e > screen_h::kMarkElement && e < screen_h::kFirstRowElement) continue;
    const uint32_t anim = (*gScreenHElements)[e];
    if (anim == 0) continue;
    // This is the same count that ScreenHCursorStep puts in work.timer, so the slide and the
    // list's wait start from equal counts.
    ScreenHRowWorkOf(anim).counter = screen_h::kSteps;
    ScreenHGoTo<&ScreenHRowSlide>(anim);
  }
}

// The picture and the detail follow the cursor to row `row`.
void ScreenHDetailRefresh(int32_t page, int32_t row) {
  const int32_t entry = screen_h::kPageBase[static_cast<size_t>(page)] + row;
  const bool available = ScreenHRowAvailable(page, row);
  ScreenHPictureSpawn(available ? entry : screen_h::kUnavailablePicture);
  const int32_t frame = screen_h::kDetailFrames[static_cast<size_t>(entry)];
  rex::be<uint32_t>& incoming = (*gScreenHElements)[screen_h::kIncomingDetailElement];
  // A negative frame marks an entry without a detail. When there is one, a detail task already
  // fading in is reused and restarted, so quick cursor moves do not pile up tasks.
  if (frame >= 0 && available) {
    incoming = ScreenHDetailSpawn(incoming, frame);
  } else if (incoming != 0) {
    // The detail still fading in is given to the resident element at its own frame.
    const float held = static_cast<float>(rex::GuestPtr<rex::be<int16_t>>(incoming + 48)->Get());
    // The frame had to be read before this kill, since the task's record is gone afterwards.
    // Clearing the slot makes the next refresh create a task instead of reusing a dead handle.
    TaskKill(incoming);
    incoming = 0u;
    const uint32_t detail = (*gScreenHElements)[screen_h::kDetailElement];
    const uint32_t draw = ScreenHDrawOf(detail);
    if (draw != 0) {
      ScreenHElementShow(detail, screen_h::kDetailImage, screen_h::kModeLoop, 0);
      ScreenHRowWork& w = ScreenHRowWorkOf(detail);
      // The animation work and the draw descriptor both carry clocks, so both receive the held
      // frame. Zero steps keep the looping animation on that frame.
      w.clock_a = held;
      w.clock_b = held;
      w.step_a = 0.0f;
      w.step_b = 0.0f;
      SpriteDesc& desc = ScreenHKeysWorkOf(draw).desc;
      desc.clock_a = held;
      desc.clock_b = held;
      // Either task may be idle: an earlier fade-out stops the animation task, and an entry
      // without a detail stops both. They are restarted before the fade below, which skips an idle
      // draw task.
      ScreenHGoTo<&ScreenHSpriteAnimTask>(detail);
      ScreenHGoTo<&SpriteDescDrawTask>(draw);
    }
  }
  // This runs in every case. The resident detail fades out whether a new one replaces it, it has
  // just taken over the held frame, or the new row has none.
  ScreenHDetailFadeOutStart();
}

// Inside the window the marker moves; at its edge the marker stays and the window scrolls by one.
// With the top at 3, going up from row 3 makes the top 2. The caller must have checked that the
// new row lies on the page.
void ScreenHCursorStep(uint32_t task, int32_t direction) {
  ScreenHWork& work = ScreenHWorkOf(task);
  MenuSoundPlay(screen_h::kCursorSound);
  const int32_t edge = direction < 0 ? gScreenHTop->Get() : *gScreenHTop + screen_h::kWindowRows - 1;
  if (work.cursor == edge) {
    // The rows travel against the cursor: moving down shifts them up, hence the reversed sign.
    work.step = -direction;
    *gScreenHTop = *gScreenHTop + direction;
    ScreenHScrollSetUp();
    // A scroll can change which arrows apply, so its wait state sets them again. A marker move
    // leaves the top alone and needs no such step.
    ScreenHGoTo<&ScreenHArrowWaitPad>(task);
  } else {
    work.step = direction;
    ScreenHGoTo<&ScreenHCursorMoveState>(task);
  }
  // The logical cursor moves at once, ahead of the animation. The move state later uses it to
  // place the marker exactly, and the refresh below needs the new row.
  work.cursor = work.cursor + direction;
  work.timer = screen_h::kSteps;
  ScreenHDetailRefresh(work.page, work.cursor);
}

// The old page's elements leave while work.page already names the new page. Cursor, top and row
// count still belong to the old page until ScreenHPageState fits them to the new one.
void ScreenHPageChange(uint32_t task, bool right) {
  ScreenHWork& work = ScreenHWorkOf(task);
  // The third page takes part only if it has an available row. ScreenHListState has already
  // checked the second.
  const int32_t pages = ScreenHPageWord(2) != 0 ? 3 : 2;
  const int32_t page = work.page;
  // Adding pages - 1 steps left without a negative remainder: from page 0 of 3, (0 + 2) % 3 is
  // page 2.
  const int32_t next = right ? (page + 1) % pages : (page + pages - 1) % pages;
  work.step = next;
  MenuSoundPlay(screen_h::kCursorSound);
  for (int32_t e = screen_h::kFirstRowElement; e < screen_h::kElements; ++e) {
    const uint32_t anim = (*gScreenHElements)[e];
    if (anim == 0) continue;
    ScreenHRowWorkOf(anim).counter = screen_h::kSteps;
    ScreenHGoTo<&ScreenHRowFold>(anim);
  }
  const uint32_t mark = (*gScreenHElements)[screen_h::kMarkElement];
  if (mark != 0) {
    ScreenHRowWorkOf(mark).next_image = screen_h::kRowHoldLast;
    ScreenHSpriteDescInit(ScreenHDrawOf(mark) + kSpriteTaskWorkOffset, 0, screen_h::kMarkPageImage);
    ScreenHAnimDefaults(mark, screen_h::kMarkPageImage);
    ScreenHRowWorkOf(mark).counter = screen_h::kSteps;
    ScreenHGoTo<&ScreenHRowTask>(mark);
  }
  const uint32_t opening = (*gScreenHElements)[screen_h::kOpeningElement4];
  if (opening != 0) {
    ScreenHSpriteDescInit(ScreenHDrawOf(opening) + kSpriteTaskWorkOffset, 0, screen_h::kOpeningPageImage);
    ScreenHAnimDefaults(opening, screen_h::kOpeningPageImage);
  }
  const uint32_t header = (*gScreenHElements)[screen_h::kHeaderElement];
  if (header != 0) {
    // Header images come in threes per page: entrance, loop, exit. The old page number is used
    // here, so leaving page 1 plays base + 5.
    const int32_t image = screen_h::kHeaderImageBase + 3 * page + 2;
    ScreenHSpriteDescInit(ScreenHDrawOf(header) + kSpriteTaskWorkOffset, 0, image);
    ScreenHAnimDefaults(header, image);
  }
  ScreenHElementShow((*gScreenHElements)[screen_h::kCursorElement], screen_h::kCursorPageImage, screen_h::kModeOnceHold,
                     0);
  // Both arrows are hidden now because ScreenHArrowWait only turns arrows on.
  ScreenHSetUpdate(ScreenHDrawOf((*gScreenHElements)[screen_h::kUpArrowElement]), ScreenHNoOp());
  ScreenHSetUpdate(ScreenHDrawOf((*gScreenHElements)[screen_h::kDownArrowElement]), ScreenHNoOp());
  work.timer = screen_h::kSteps;
  work.page = next;
  ScreenHGoTo<&ScreenHPageState>(task);
}

}  // namespace

// At most one action is taken per call, in the order back, choose, vertical, sideways. The two
// move states also call this directly on their last frame.
void ScreenHListState(uint32_t task) {
  const ScreenHPad pad = ScreenHReadPad();
  const ScreenHWork& work = ScreenHWorkOf(task);
  if ((pad.pressed & screen_h::kPadBack) != 0) {
    ScreenHBack(task);
    return;
  }
  if ((pad.pressed & screen_h::kPadChoose) != 0) {
    ScreenHChoose(task);
    return;
  }
  // Vertical moves accept key repeat, while page changes below need a fresh press. Up and down
  // together match neither test, so opposite keys cancel out.
  const uint16_t vertical = (pad.repeat | pad.stick_repeat) & (screen_h::kPadUp | screen_h::kPadDown);
  if (vertical == screen_h::kPadUp && work.cursor > 0) {
    ScreenHCursorStep(task, -1);
    return;
  }
  if (vertical == screen_h::kPadDown && work.cursor < work.rows - 1) {
    ScreenHCursorStep(task, 1);
    return;
  }
  // Without an available row on the second page there is no page change at all, even if the third
  // page has rows.
  if (ScreenHPageWord(1) == 0) return;
  const uint16_t sideways = (pad.pressed | pad.stick_pressed) & (screen_h::kPadLeft | screen_h::kPadRight);
  if (sideways == screen_h::kPadRight || sideways == screen_h::kPadLeft) {
    ScreenHPageChange(task, sideways == screen_h::kPadRight);
  }
}

void ScreenHCursorMoveState(uint32_t task) {
  ScreenHWork& work = ScreenHWorkOf(task);
  const uint32_t draw = ScreenHDrawOf((*gScreenHElements)[screen_h::kCursorElement]);
  if (draw != 0) {
    Vec4& position = ScreenHKeysWorkOf(draw).position;
    position.y = position.y + static_cast<float>(screen_h::kRowUnits * work.step) * screen_h::kCursorMoveShare;
  }
  // A new up or down press ends the move early by making this its last frame. The first frame is
  // exempt, so the press that began the move cannot cut it short.
  if ((ScreenHReadPad().pressed & (screen_h::kPadUp | screen_h::kPadDown)) != 0 && work.timer != screen_h::kSteps) {
    work.timer = 1;
  }
  work.timer = work.timer - 1;
  if (work.timer != 0) return;
  // The state is set before ScreenHListState is called below, because that call may choose another
  // state or kill the task. Setting it afterwards would overwrite the choice.
  ScreenHGoTo<&ScreenHListState>(task);
  if (draw != 0) {
    // The marker is put exactly on its row, which removes rounding error and the distance lost to
    // an early end. Cursor 5 with top 3 gives two row units.
    ScreenHKeysWorkOf(draw).position.y = static_cast<float>(screen_h::kRowUnits * (work.cursor - *gScreenHTop));
  }
  // Handling the keys in this same frame keeps the press that ended the move from being lost.
  ScreenHListState(task);
}

REX_FUNC(ScreenHListState);
REX_FUNC(ScreenHCursorMoveState);
