/*
 * Runs the viewer's main task while the player turns pages, as three states that hand over by
 * rewriting the task's update address. Browse reads player 0's pad and either leaves or starts a
 * turn; Turn advances the shared progress from which the page draws take their alpha; TurnEnd
 * waits for the preload, rotates the loaded-data table and returns to Browse. The direction kept
 * in the task's work ties them together: +1 or -1 picks the ring slots and content roles on either
 * side of the current page. Turn and TurnEnd read no pad, so further input waits until both are
 * done.
 */
#include "game/frontend/hub/pages/screen_c_browse.h"

#include "game/core/data/run_once.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/pages/screen_c_draws.h"
#include "game/frontend/hub/pages/screen_c_files.h"
#include "game/frontend/hub/pages/screen_c_frame.h"
#include "game/frontend/hub/pages/screen_c_records.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint16_t kScreenCLeaveBits = PadBtnTop | PadBtnStart;
constexpr uint16_t kScreenCForwardBits = PadBtnRight | PadBtnRightShoulder;
constexpr uint16_t kScreenCBackBits = PadBtnLeft | PadBtnLeftShoulder;
constexpr uint16_t kScreenCTurnBits = kScreenCForwardBits | kScreenCBackBits;

template <auto State>
void ScreenCSwitchTo(uint32_t task) {
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<State>();
}

// The direction a single turn button asks for: +1, -1, or 0 for none or more than one.
int32_t ScreenCTurnDirection(uint16_t turn_bits) {
  // Compares the whole value, so two turn buttons in the same frame give 0 even when they agree:
  // right together with the right shoulder turns nothing.
  if (turn_bits == PadBtnRight || turn_bits == PadBtnRightShoulder) return 1;
  if (turn_bits == PadBtnLeft || turn_bits == PadBtnLeftShoulder) return -1;
  return 0;
}

// Leaving: back to the hub's menu on this screen's entry, or, after the
// first-visit showing, with the first visit marked done and the records
// prepared as the hub's own set-up prepares them, on entry 0.
void ScreenCLeave(uint32_t task) {
  MenuSoundPlay(pages::kSoundLeave);
  if (*ScreenCOpenMode == 0) {
    HubResume(hub::kEntryPages);
  } else {
    // Both flags are written only while first_visit is still 0; otherwise progress_committed is
    // left as it is.
    if (gGameState->first_visit == 0) {
      gGameState->first_visit = 1;
      gGameState->progress_committed = 1;
    }
    HubRecordsOpen();
    ScreenCalls().DialogClose();
    HubResume(hub::kEntryCatalogue);
  }
  ScreenCalls().TransitionStartCover(pages::kCoverType, 0u, rex::GuestAddressOfFunction<&HubCoverDraw>());
  // With the stub as its update the task reads no more input, so leaving cannot start a second
  // time while the cover runs.
  ScreenCSwitchTo<&StubNoOp>(task);
}

// Shows or hides the element whose animation task is in `slot`.
void ScreenCElementShow(int32_t slot, bool shown) {
  // The table holds animation tasks, so the draw task is reached through the animation's target.
  // Only the draw's update is swapped; the animation task stays in place while the element is
  // hidden.
  const uint32_t anim = (*ScreenCTasks)[slot];
  if (anim == 0) return;
  const uint32_t draw = rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target;
  rex::GuestPtr<TaskRecord>(draw)->update =
      shown ? rex::GuestAddressOfFunction<&SpriteDescDrawTask>() : rex::GuestAddressOfFunction<&StubNoOp>();
}

// The arrow layer in `slot` plays `flash` once, then rests on `rest` again.
void ScreenCArrowFlash(int32_t slot, int32_t flash, int32_t rest) {
  const uint32_t anim = (*ScreenCTasks)[slot];
  // Both images are checked before anything changes, so with either one missing the arrow keeps
  // what it was playing.
  if (anim == 0 || ScreenCImageEntry(pages::kArrowSet, flash) == 0 || ScreenCImageEntry(pages::kArrowSet, rest) == 0) {
    return;
  }
  const uint32_t draw = rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target;
  ScreenCSpriteDescInit(draw + kSpriteTaskWorkOffset, pages::kArrowSet, flash);
  SpriteAnimWorkSet(anim, draw, -1, pages::kArrowSet, static_cast<uint16_t>(rest));
}

// Expects ScreenCPage to hold the new page already: on page 0 the previous pair is hidden, on page
// 7 the next pair. The second slot of a pair takes the flash, even when the turn has just hidden
// it.
void ScreenCArrowsSet(uint16_t turn_bits) {
  const int32_t page = *ScreenCPage;
  for (int32_t slot : pages::kPreviousArrowSlots) ScreenCElementShow(slot, page != 0);
  for (int32_t slot : pages::kNextArrowSlots) ScreenCElementShow(slot, page != pages::kPageCount - 1);
  if ((turn_bits & kScreenCBackBits) != 0) {
    ScreenCArrowFlash(pages::kPreviousArrowSlots[1], pages::kPreviousFlashImage, pages::kPreviousRestImage);
  }
  if ((turn_bits & kScreenCForwardBits) != 0) {
    ScreenCArrowFlash(pages::kNextArrowSlots[1], pages::kNextFlashImage, pages::kNextRestImage);
  }
}

// Starts a turn by `w`: the page number at once, the arrows, the cross-fade
// and the preload of the page beyond the new one.
void ScreenCTurnStart(uint32_t task, int32_t w, uint16_t turn_bits) {
  MenuSoundPlay(pages::kSoundTurn);
  *ScreenCPage = *ScreenCPage + w;
  // Direction and progress are set before the incoming page task exists: a progress of 1 left from
  // the last turn would make that task end itself at its first draw.
  ScreenCWorkOf(task).direction = w;
  *ScreenCTurnProgress = 0.0f;
  const uint32_t number = (*ScreenCTasks)[pages::kPageNumberSlot];
  if (number != 0) ScreenCPageNumberWorkOf(number).image = *ScreenCPage + pages::kPageNumberFirstImage;
  ScreenCArrowsSet(turn_bits);
  const uint32_t page = (*ScreenCTasks)[pages::kPageSlot];
  if (page != 0) ScreenCPageWorkOf(page).role = kPageFadingOut;
  ScreenCPageTaskCreate(kPageFadingIn, (*ScreenCContent)[pages::kCurrentPageRole + w]);
  // Going from page 2 to page 3, w is 1: beyond is 4 and outgoing is slot 4, which held page 1, so
  // file 1283 is requested there. Its old data can go during the cross-fade because the two page
  // tasks draw from slots 5 and 6. Beyond either end nothing is requested and the slot stays
  // empty.
  const int32_t beyond = *ScreenCPage + w;
  const int32_t outgoing = pages::kRingCurrentSlot - w;
  if (beyond >= 0 && beyond < pages::kPageCount) ScreenCFileRequest(outgoing, pages::kFirstPageFile + beyond);
  ScreenCDataDrop(outgoing);
  ScreenCSwitchTo<&ScreenCStateTurn>(task);
}

}  // namespace

void ScreenCStateBrowse(uint32_t task) {
  const PadRecord& pad = PadRecordOfPlayer(0);
  // Leaving is tested first, so it wins over a turn pressed in the same frame.
  if ((pad.pressed & kScreenCLeaveBits) != 0) {
    ScreenCLeave(task);
    return;
  }
  const uint16_t turn_bits = static_cast<uint16_t>((pad.pressed | pad.stick_pressed) & kScreenCTurnBits);
  const int32_t w = ScreenCTurnDirection(turn_bits);
  if (w == 0) return;
  const int32_t target = *ScreenCPage + w;
  // Back from page 0 gives -1 and forward from page 7 gives 8; both are refused before any state
  // has changed.
  if (target < 0 || target >= pages::kPageCount) {
    MenuSoundPlay(pages::kSoundRefuse);
    return;
  }
  ScreenCTurnStart(task, w, turn_bits);
}

void ScreenCStateTurn(uint32_t task) {
  *ScreenCTurnProgress = *ScreenCTurnProgress + pages::kTurnStep;
  // Sixteen steps of 0.0625 add up to exactly 1.0, and ScreenCPageDraw relies on that value in an
  // equality test.
  if (*ScreenCTurnProgress < 1.0f) return;
  *ScreenCTurnProgress = 1.0f;
  const int32_t w = ScreenCWorkOf(task).direction;
  ScreenCContentTable& content = *ScreenCContent;
  // The old current package moves aside before its role is overwritten. Role 3 + w keeps the new
  // page's package until ScreenCStateTurnEnd refills it.
  content[pages::kCurrentPageRole - w] = content[pages::kCurrentPageRole];
  content[pages::kCurrentPageRole] = content[pages::kCurrentPageRole + w];
  const uint32_t page = (*ScreenCTasks)[pages::kPageSlot];
  // The permanent task takes over the new page at full alpha, as the incoming task ends itself
  // once progress is 1.
  if (page != 0) {
    ScreenCPageWork& work = ScreenCPageWorkOf(page);
    work.package = content[pages::kCurrentPageRole];
    work.role = kPageSteady;
    work.package_param = pages::kPageParamBase + static_cast<uint32_t>(*ScreenCPage);
  }
  ScreenCSwitchTo<&ScreenCStateTurnEnd>(task);
  // Called directly, so a preload that is already over completes the turn in this frame.
  ScreenCStateTurnEnd(task);
}

void ScreenCStateTurnEnd(uint32_t task) {
  const int32_t w = ScreenCWorkOf(task).direction;
  const int32_t outgoing = pages::kRingCurrentSlot - w;
  // A slot without a request counts as over, so a turn onto page 0 or 7 does not wait here.
  if (!ScreenCFileOver(outgoing)) return;
  const uint32_t loaded = ScreenCFileTake(outgoing);
  if (loaded != 0) RunOnce(loaded);
  ScreenCSlotTable& data = *ScreenCData;
  // After the turn from page 2 to page 3, slots 4, 5 and 6 hold pages 4, 2 and 3; the rotation
  // leaves them as 2, 3 and 4. The old current handle is saved first because its slot is the first
  // one overwritten.
  const uint32_t current = data[pages::kRingCurrentSlot];
  data[pages::kRingCurrentSlot] = data[pages::kRingCurrentSlot + w];
  data[pages::kRingCurrentSlot + w] = data[outgoing];
  data[outgoing] = current;
  (*ScreenCContent)[pages::kCurrentPageRole + w] = ScreenCSlotData(pages::kRingCurrentSlot + w);
  ScreenCSwitchTo<&ScreenCStateBrowse>(task);
  rex::log::Get("frontend").info("pages: shows page {} of {}", *ScreenCPage + 1, pages::kPageCount);
}

REX_FUNC(ScreenCStateBrowse);
REX_FUNC(ScreenCStateTurn);
REX_FUNC(ScreenCStateTurnEnd);
