// The side tasks' input states and the hand-over of one pad between the sides.
#include "game/core/steps/step_watch.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/front_menu_parts.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// Runs the two side tasks of the front-end menu as state machines: an enter state places the
// cursor and installs an input state, which turns pad words into a random draw, a confirmation, a
// back step or a cursor move. With two pads both sides run at once and meet in
// FrontMenuWaitOtherSide. With one pad FrontMenuFirstSideChosen moves the pad to the other side's
// work, and FrontMenuSecondSideBack moves it back. The states share pad_index, slot and side in
// each side's work, where kFrontMenuSideInactive marks a side out of play.
constexpr uint16_t kConfirmButtons = PadBtnBottom | PadBtnRightFace | PadBtnLeftFace;  // A, B, X
constexpr uint16_t kBackButton = PadBtnTop;                                            // Y
constexpr int32_t kLeaveScene = 5;
constexpr uint8_t kPadsOfPlayer0 = 0;

struct SideWords {
  uint16_t pressed = 0;
  uint16_t repeat = 0;
};

// The words of players first..last merged.
SideWords PlayersWords(uint32_t first, uint32_t last) {
  SideWords words;
  // Both ends are included, so (0, 0) reads one player and (1, 3) three. The stick counts only
  // towards repeat, never towards pressed.
  for (uint32_t p = first; p <= last; ++p) {
    const PadRecord& pad = PadRecordOfPlayer(p);
    words.pressed = static_cast<uint16_t>(words.pressed | pad.pressed);
    words.repeat = static_cast<uint16_t>(words.repeat | pad.repeat | pad.stick_repeat);
  }
  return words;
}

// Player 0's pad, or the merged pads of players 1-3; all four in arrangement 3 when `all_in_three`.
SideWords SideWordsOf(const FrontMenuSideWork& work, bool all_in_three) {
  if (all_in_three && gFrontMenu->arrangement == 3) return PlayersWords(0, 3);
  // Any pad_index other than 0 selects the merged pads of players 1-3.
  return work.pad_index == kPadsOfPlayer0 ? PlayersWords(0, 0) : PlayersWords(1, 3);
}

// Flips 0 and 1. Any other nonzero value, kFrontMenuSideInactive included, also gives 0, so
// callers pass the value saved before a side was cleared.
uint8_t Other(uint8_t value) { return value == 0 ? 1 : 0; }

void SetVariantUnchosen(int32_t side) { gGameState->variants[side == 0 ? 0 : 1] = -1; }

// The pads of the merged players the pad report names, after a side backs out.
void PadReportBack(const FrontMenuSideWork& work) {
  if (work.pad_index != 1) return;
  if (gGameState->controller_layout == 0) PeriodicSetState6(PadGetPort(0), -1);
  if (gGameState->controller_layout == 2) PeriodicSetState6(-1, -1);
}

void Highlight(const FrontMenuSideWork& work) {
  FrontMenuCellState(work.position, rex::GuestAddressOfFunction<&FrontMenuCellHighlight>());
}

// Reads side, slot and position from the work, so these have to be filled in before the call.
// return_state is what FrontMenuWaitOtherSide reinstalls when a side takes its choice back.
void Enter(uint32_t task, uint32_t input, uint32_t next) {
  FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  FrontMenuCursorPlace(task, 1);
  Highlight(work);
  work.return_state = input;
  work.next_state = next;
  FrontFxSpawn(work.side, gFrontMenu->current_item[work.slot & 1]);
  FrontMenuInstall(task, input);
}

// Start draws a random item; true when it was pressed.
bool RandomOnStart(uint32_t task, uint16_t pressed) {
  // Start is tested ahead of the other buttons, so a confirm or back pressed in the same call is
  // dropped.
  if ((pressed & PadBtnStart) == 0) return false;
  FrontFxSpawn(FrontMenuSideWorkOf(task).side, front_menu::kRandomItem);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuRandomStart>());
  return true;
}

// Gives player 1 the pad of the first of players 1-3 that confirmed; that player's pressed word.
uint16_t TakeConfirmingPad(uint16_t pressed) {
  // The lowest player number wins. If players 2 and 3 confirm together, player 1 gets player 2's
  // port and only player 2's word is returned, so player 3's buttons do not leak into the
  // confirmation. Without a confirming player the merged word comes back unchanged.
  for (uint32_t player = 1; player <= 3; ++player) {
    const uint16_t own = PadRecordOfPlayer(player).pressed;
    if ((own & kConfirmButtons) == 0) continue;
    PadAssignPort(1, static_cast<uint32_t>(PadGetPort(player)));
    return own;
  }
  return pressed;
}

// A side's input: Start draws a random item, A, B or X confirms (the confirming pad first made
// player 1's when `reassign`), Y plays the back sound and backs out through `back`, else the cursor moves.
template <typename Back>
void SideInput(uint32_t task, const SideWords& words, bool reassign, Back back) {
  if (RandomOnStart(task, words.pressed)) return;
  if ((words.pressed & kConfirmButtons) != 0) {
    FrontMenuConfirm(task, reassign ? TakeConfirmingPad(words.pressed) : words.pressed);
  } else if ((words.pressed & kBackButton) != 0) {
    MenuSoundPlay(front_menu::kBackSound);
    back();
  } else {
    // The cursor moves only in a call without Start, confirm or back, so the position cannot
    // change in the call that confirms it.
    FrontMenuCursorMove(task, words.repeat);
  }
}

}  // namespace

void FrontMenuEnterTwoPad(uint32_t task) {
  Enter(task, rex::GuestAddressOfFunction<&FrontMenuInputTwoPad>(),
        rex::GuestAddressOfFunction<&FrontMenuSideChosenTwoPad>());
}

void FrontMenuEnterOnePad(uint32_t task) {
  // Variant 3 needs one choice and goes straight to its finish; the other variants pass the pad on
  // for a second choice.
  const uint32_t next = gFrontMenu->variant == 3 ? rex::GuestAddressOfFunction<&FrontMenuFinishSingle>()
                                                 : rex::GuestAddressOfFunction<&FrontMenuFirstSideChosen>();
  Enter(task, rex::GuestAddressOfFunction<&FrontMenuInputOnePad>(), next);
}

void FrontMenuInputTwoPad(uint32_t task) {
  const FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  // Clears the variant before the buttons are handled, so that a value stored by a confirmation in
  // this call is not overwritten with -1.
  SetVariantUnchosen(work.side);
  SideInput(task, SideWordsOf(work, false), work.pad_index == 1, [] { FrontMenuReturnToScreenL(); });
}

void FrontMenuInputOnePad(uint32_t task) {
  const FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  SetVariantUnchosen(work.side);
  // In arrangement 3 all four pads drive the side, so no single pad is made player 1's.
  const bool reassign = work.pad_index == 1 && gFrontMenu->arrangement != 3;
  SideInput(task, SideWordsOf(work, true), reassign, [task] {
    if (gFrontMenu->variant == 2) FrontMenuReturnToScreenL();
    if (gFrontMenu->variant == 3) FrontMenuReturnToScreenI();
    // Only variant 4 has no companion screen to return to: it releases the resource set, requests
    // the next scene and idles this task so that its input is not handled again.
    if (gFrontMenu->variant != 4) return;
    QVR1_STEP(FrontResourceSetRelease);
    SceneRequest(kLeaveScene, 0);
    FlowTransitionCover(-1, 0u);
    FrontMenuInstall(task, kTaskIdle);
  });
}

void FrontMenuInputOnePadSecond(uint32_t task) {
  FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  SetVariantUnchosen(gFrontMenu->variant == 4 && gFrontMenu->arrangement == 2 ? Other(work.side) : work.side);
  // The second choice reads player 1 alone instead of players 1-3, because the first confirmation
  // gave that player the confirming pad. Arrangement 3 never reassigned a pad and goes on reading
  // all four.
  const uint32_t player = work.pad_index == 0 ? 0 : 1;
  const SideWords words = gFrontMenu->arrangement == 3 ? PlayersWords(0, 3) : PlayersWords(player, player);
  SideInput(task, words, false, [task, &work] {
    FrontMenuCellMark(work.position, 0);
    FrontMenuCursorPlace(task, 0);
    FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuSecondSideBack>());
    PadReportBack(work);
  });
}

void FrontMenuSideChosenTwoPad(uint32_t task) {
  FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  // Only side is cleared. pad_index stays, because FrontMenuWaitOtherSide needs it to find the pad
  // and to restore the side.
  work.side = kFrontMenuSideInactive;
  FrontMenuCellMark(work.position, 0);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuWaitOtherSide>());
}

void FrontMenuWaitOtherSide(uint32_t task) {
  FrontMenuBlock& menu = *gFrontMenu;
  // Tested before the back button, so once both sides have chosen neither can withdraw.
  const bool both = FrontMenuSideWorkOf(menu.side_task[0]).side == kFrontMenuSideInactive &&
                    FrontMenuSideWorkOf(menu.side_task[1]).side == kFrontMenuSideInactive;
  if (both) {
    FrontMenuInstall(menu.menu_task, rex::GuestAddressOfFunction<&FrontMenuBothChosen>());
    FrontMenuInstall(menu.side_task[0], kTaskIdle);
    FrontMenuInstall(menu.side_task[1], kTaskIdle);
    return;
  }
  FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  if ((PadRecordOfPlayer(work.pad_index == 0 ? 0 : 1).pressed & kBackButton) == 0) return;
  // Side can be restored from pad_index because the two-pad set-up gives pad_index, slot and side
  // the same value.
  work.side = work.pad_index;
  SetVariantUnchosen(work.pad_index);
  FrontMenuCursorPlace(task, 1);
  Highlight(work);
  MenuSoundPlay(front_menu::kBackSound);
  FrontMenuInstall(task, work.return_state);
  PadReportBack(work);
}

void FrontMenuFirstSideChosen(uint32_t task) {
  FrontMenuSideWork& chosen = FrontMenuSideWorkOf(task);
  // The copy is needed because the next line clears the fields that the other side is derived
  // from. From pad 0, slot 0 and side 0 the other side gets pad 0, slot 1 and side 1.
  const FrontMenuSideWork kept = chosen;
  chosen.pad_index = chosen.slot = chosen.side = kFrontMenuSideInactive;
  FrontMenuCellMark(chosen.position, 0);
  FrontMenuInstall(task, kTaskIdle);
  const uint32_t other_task = FrontMenuOtherSideTask(task);
  FrontMenuSideWork& other = FrontMenuSideWorkOf(other_task);
  other.pad_index = kept.pad_index;
  other.slot = Other(kept.slot);
  other.side = Other(kept.side);
  // The other side was out of play, so its set panels are not on show. Its status does not change
  // here, and FrontMenuRun redraws only on a change, so they have to be drawn now.
  if (other.status == kFrontMenuStatusAvailable) {
    gFrontMenu->use_saved_set[other.slot] != 0 ? FrontMenuPanelsSaved(other.slot) : FrontMenuPanelsDefault(other.slot);
    FrontMenuStatusPanelStill(other.slot);
  }
  Enter(other_task, rex::GuestAddressOfFunction<&FrontMenuInputOnePadSecond>(),
        rex::GuestAddressOfFunction<&FrontMenuSecondSideChosen>());
}

// Undoes FrontMenuFirstSideChosen: clears this side, puts its panels back to the unavailable look
// and returns the pad to the side that chose first, with slot and side flipped back.
void FrontMenuSecondSideBack(uint32_t task) {
  FrontMenuSideWork& back = FrontMenuSideWorkOf(task);
  const FrontMenuSideWork kept = back;
  back.pad_index = back.slot = back.side = kFrontMenuSideInactive;
  // Uses the copy, since side has already been overwritten with the inactive value.
  FrontFxSlotReset(kept.side);
  FrontMenuCellMark(back.position, 0);
  const int32_t old_slot = kept.slot & 1;
  if (back.status == kFrontMenuStatusAvailable) {
    gFrontMenu->use_saved_set[old_slot] != 0 ? FrontMenuPanelsSavedStill(old_slot)
                                             : FrontMenuPanelsDefaultStill(old_slot);
    FrontMenuPanelUnavailable(old_slot);
  }
  FrontMenuInstall(task, kTaskIdle);
  const uint32_t other_task = FrontMenuOtherSideTask(task);
  FrontMenuSideWork& other = FrontMenuSideWorkOf(other_task);
  other.pad_index = kept.pad_index;
  other.slot = Other(kept.slot);
  other.side = Other(kept.side);
  // The first side's position was never cleared, so its cursor comes back on the cell it had
  // chosen.
  FrontMenuCursorPlace(other_task, 1);
  Highlight(other);
  // Both states are set again by hand because Enter is not used here; Enter would also spawn the
  // item's effect.
  other.return_state = rex::GuestAddressOfFunction<&FrontMenuInputOnePad>();
  other.next_state = rex::GuestAddressOfFunction<&FrontMenuFirstSideChosen>();
  FrontMenuInstall(other_task, rex::GuestAddressOfFunction<&FrontMenuInputOnePad>());
}

void FrontMenuSecondSideChosen(uint32_t /*task*/) {
  FrontMenuBlock& menu = *gFrontMenu;
  // The outro runs on the menu task, so both side tasks can go idle at once.
  FrontMenuInstall(menu.menu_task, rex::GuestAddressOfFunction<&FrontMenuBothChosen>());
  FrontMenuInstall(menu.side_task[0], kTaskIdle);
  FrontMenuInstall(menu.side_task[1], kTaskIdle);
}

REX_FUNC(FrontMenuEnterTwoPad);
REX_FUNC(FrontMenuEnterOnePad);
REX_FUNC(FrontMenuInputTwoPad);
REX_FUNC(FrontMenuInputOnePad);
REX_FUNC(FrontMenuInputOnePadSecond);
REX_FUNC(FrontMenuSideChosenTwoPad);
REX_FUNC(FrontMenuWaitOtherSide);
REX_FUNC(FrontMenuFirstSideChosen);
REX_FUNC(FrontMenuSecondSideBack);
REX_FUNC(FrontMenuSecondSideChosen);
