/*
 * Runs the shop's card window as a chain of task states. After a purchase, control goes from
 * reveal to chime, view, close and board restore, then back to the menu; the details window goes
 * from ScreenEDetailsOpen through its view and close to the menu. The timed states share the
 * task's counter, which is filled before the switch to them, and they act once it has counted down
 * to 0 or below. Offers, prices, file slots and task ids live in ScreenEGlobals, so the restock
 * done during the reveal reaches the board when the restore state wakes its parts.
 */
#include "game/frontend/hub/shop/shop_card.h"

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/data/run_once.h"
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_file_slots.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_caption.h"
#include "game/frontend/hub/shop/shop_draw.h"
#include "game/frontend/hub/shop/shop_frame.h"
#include "game/frontend/hub/shop/shop_menu.h"
#include "game/frontend/hub/shop/shop_numbers.h"
#include "game/frontend/hub/shop/shop_parts.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_sprites.h"
#include "game/frontend/hub/shop/shop_view.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/skill_draw.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/skill_card.h"
#include "game/frontend/widgets/skill_card_parts.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/script/audio/constants.h"
#include "game/services/input/pads.h"
#include "game/services/loader/file_words.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// State is a template argument because GuestAddressOfFunction takes the function that way; the
// guest address it gives is what the task is woken with.
template <auto State>
void ScreenECardSwitchTo(uint32_t task) {
  ScreenEWake(task, rex::GuestAddressOfFunction<State>());
}

// Opens the card of `skill` in the window over card picture `picture`; the
// card reads set 1's sheet as it finds it, so without the card's images no window opens (logged).
bool ScreenECardOpen(int32_t skill, uint32_t picture, int32_t first_time) {
  const uint32_t sheet = ScreenEGlobals->sprite_sets[1];
  if (skill < 0 || skill >= kSkillDrawSkills || *gSkillTable == 0 ||
      SpriteSheetImageEntryOf(sheet, kSkillCardEffectClose) == 0) {
    rex::log::Get("frontend").error("shop: the card of skill {} cannot be shown; no window opens", skill);
    return false;
  }
  // The record's guest address is the table's base plus whole records: skill 3 starts three
  // SkillRecord sizes in.
  const uint32_t record = *gSkillTable + static_cast<uint32_t>(skill) * sizeof(SkillRecord);
  SkillCardCreate(record, sheet, ScreenEGlobals->buffers[7], picture, shop::kCardPriority, first_time);
  SkillCardShow();
  return true;
}

// Gives 0 for a skill without copies, but also when there is no record or the index is out of
// range, so a caller cannot tell these cases apart.
uint8_t ScreenEOwned(int32_t skill) {
  const uint32_t record = HubActiveRecord();
  if (record == 0 || skill < 0 || skill >= kSkillDrawSkills) return 0;
  return rex::GuestPtr<SaveRecord>(record)->params_progress[skill];
}

bool ScreenETurnPressed() {
  const PadRecord& pad = PadRecordOfPlayer(0);
  return ((pad.pressed | pad.stick_pressed) & shop::kTurnButtons) != 0;
}

bool ScreenECloseWanted() { return (PadRecordOfPlayer(0).pressed & (shop::kLeaveButton | shop::kBuyButton)) != 0; }

}  // namespace

void ScreenEStateCardReveal(uint32_t task) {
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  if (counter > 0) return;
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  const uint32_t motion = e.tasks[shop::kCardModelSlot];
  if (motion != 0) {
    ScreenEPark(motion);
    ScreenEPark(ScreenEWork<ScreenEMotionWork>(motion).holder);
  }
  ScreenECaptionShow(shop::kRevealLine);
  HubStreamStart(1, shop::kRevealVoice, kStreamVolumeSetting);
  // Read before the restock below, which overwrites the draws of the first four rows and may
  // replace the special row's too.
  const int32_t bought = e.draws[e.mode];
  // A count of 1 sets the first-time flag here, so the purchase must already be counted: a second
  // copy gives 2 and passes 0. ScreenEDetailsOpen tests for 0 instead, since nothing is bought on
  // that path.
  ScreenECardOpen(bought, e.buffers[21], ScreenEOwned(bought) == 1 ? 1 : 0);
  for (int32_t row = 0; row < shop::kRows - 1; ++row) e.draws[row] = ScreenEDrawSkill(shop::kRowMasks[row]);
  if (e.mode == 3) e.prices[3] = shop::kRowThreePrice;
  const int32_t special = e.draws[shop::kSpecialRow];
  // The special offer stays unless it was just bought or its skill is at its cap: with a cap of 3,
  // an owned count of 2 keeps it and 3 draws another. The range and table tests come first because
  // the last one indexes the table.
  const bool capped = special >= 0 && special < kSkillDrawSkills && *gSkillTable != 0 &&
                      ScreenEOwned(special) >= rex::GuestPtr<SkillRecord>(*gSkillTable)[special].count_cap;
  if (e.mode == shop::kSpecialRow || capped) {
    const int32_t t = ScreenEDrawSkill(shop::kSpecialRowMask);
    e.draws[shop::kSpecialRow] = t;
    e.prices[shop::kSpecialRow] = ScreenESpecialPrice(t);
    // ScreenEStateCardView takes this file over once it has loaded; without an offer there is no
    // picture to ask for.
    if (t != kSkillDrawNone) ScreenEFileRequest(shop::kCardSlotA, shop::kSkillPictureBase + t);
    rex::log::Get("frontend")
        .info("shop: the special row now offers skill {} for {} points", t, e.prices[shop::kSpecialRow].Get());
  }
  counter = shop::kChimeFrames;
  ScreenECardSwitchTo<&ScreenEStateCardChime>(task);
}

void ScreenEStateCardChime(uint32_t task) {
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  if (counter > 0) return;
  MenuSoundPlay(shop::kSoundChime);
  rex::log::Get("frontend").info("shop: shows the bought card; A or Y closes it");
  ScreenECardSwitchTo<&ScreenEStateCardView>(task);
}

void ScreenEStateCardView(uint32_t task) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  if (ScreenETurnPressed()) SkillCardFlip(-1);
  // The return during loading skips the close test, so the window cannot close before the new
  // special row's picture has replaced buffers[20]; turning the card still works meanwhile. With
  // no request open, buffers[20] keeps its picture and the close test is reached at once.
  if (e.requests[shop::kCardSlotA] != 0u) {
    if (FileWordLoading(e.requests[shop::kCardSlotA])) return;
    const uint32_t card = HubFileSlotTake(e.requests[shop::kCardSlotA], e.data[shop::kCardSlotA], shop::kFileOwner);
    e.buffers[20] = card;
    if (card != 0) RunOnce(card);
  }
  if (!ScreenECloseWanted()) return;
  SkillCardHide();
  ScreenECounter(task) = shop::kCloseFrames;
  ScreenECardSwitchTo<&ScreenEStateCardClose>(task);
}

void ScreenEStateCardClose(uint32_t task) {
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  if (counter > 0) return;
  SkillCardEnd();
  ScreenECaptionShow(shop::kClosedLine);
  HubStreamStart(1, shop::kClosedVoice, kStreamVolumeSetting);
  const uint32_t board = ScreenEGlobals->tasks[shop::kBoardSlot];
  // A count of 1 lets the restore state finish on its first call when there is no board to
  // animate.
  counter = 1;
  if (board != 0) {
    ScreenEReimage(board, 2, shop::kBoardInImage, -1);
    ScreenEQueue(board, -1, 2, shop::kBoardBaseImage);
    // The restore state waits for the length_a the board has after its image was changed; the
    // conversion saturates, so a float too large for the counter is still held in range.
    counter = qvr1::gf::ToInt32Saturating(ScreenEWork<SpriteAnimWork>(board).length_a);
  }
  ScreenETintLevel(1.0f);
  ScreenECardSwitchTo<&ScreenEStateBoardRestore>(task);
}

void ScreenEStateBoardRestore(uint32_t task) {
  ScreenEAnimateBoard();
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  if (counter > 0) return;
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  for (int32_t slot = shop::kCursorSlot; slot <= 19; ++slot) ScreenEPairWake(e.tasks[slot]);
  for (const int32_t slot : {20, 21}) {
    const uint32_t number = e.tasks[slot];
    if (number == 0) continue;
    ScreenENumberWork& w = ScreenEWork<ScreenENumberWork>(number);
    // Slot 20 takes prices[3] and slot 21 prices[4], the two prices the reveal can change. The
    // value is in place before the number's task is woken.
    w.value = e.prices[3 + slot - 20];
    ScreenEWake(number, rex::GuestAddressOfFunction<&ScreenENumberTask>());
    ScreenEWake(w.element, rex::GuestAddressOfFunction<&ScreenEElementDraw>());
  }
  if (e.tasks[22] != 0) {
    // The package is written even when it is 0, so the task keeps no address of an earlier
    // picture; it is woken just when there is one to draw.
    ScreenEWork<ScreenEPictureWork>(e.tasks[22]).package = e.buffers[20];
    if (e.buffers[20] != 0u) ScreenEWake(e.tasks[22], rex::GuestAddressOfFunction<&ScreenEPictureDraw>());
  }
  if (e.mode == shop::kSpecialRow) {
    ScreenERowFourExtrasShow();
  } else {
    ScreenEPairPark(ScreenEGlobals->tasks[shop::kIndicatorSlot]);
  }
  ScreenEWake(e.tasks[shop::kCursorLinesSlot], rex::GuestAddressOfFunction<&ScreenECursorTask>());
  const uint32_t row4 = e.tasks[shop::kFirstRowSlot + shop::kSpecialRow];
  if (row4 != 0) {
    ScreenESpecialRowShow(row4, ScreenESpecialIcon(e.mode == shop::kSpecialRow),
                          ScreenEAnchor(2, shop::kBoardBaseImage));
  }
  ScreenEPairPark(ScreenEGlobals->tasks[shop::kArrivalSlot]);
  rex::log::Get("frontend").info("shop: takes input");
  ScreenECardSwitchTo<&ScreenEStateMenu>(task);
}

void ScreenEDetailsOpen(uint32_t task) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  const int32_t skill = e.draws[shop::kSpecialRow];
  // Opening comes first: if it fails, the board is not dimmed and the task stays in the menu
  // state.
  if (!ScreenECardOpen(skill, e.buffers[20], ScreenEOwned(skill) == 0 ? 1 : 0)) return;
  ScreenETintLevel(shop::kDim);
  ScreenERowFourExtrasHide();
  ScreenECardSwitchTo<&ScreenEStateDetails>(task);
}

void ScreenEStateDetails(uint32_t task) {
  if (ScreenETurnPressed()) SkillCardFlip(-1);
  if (!ScreenECloseWanted()) return;
  SkillCardHide();
  ScreenECounter(task) = shop::kCloseFrames;
  ScreenECardSwitchTo<&ScreenEStateDetailsClose>(task);
}

// Undoes what ScreenEDetailsOpen did: full tint, extras shown, menu state again. This path has no
// restock and no board animation, and e.mode is untouched, so the cursor is still on the special
// row.
void ScreenEStateDetailsClose(uint32_t task) {
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  if (counter > 0) return;
  ScreenETintLevel(1.0f);
  SkillCardEnd();
  ScreenERowFourExtrasShow();
  ScreenECardSwitchTo<&ScreenEStateMenu>(task);
}

REX_FUNC(ScreenEStateCardReveal);
REX_FUNC(ScreenEStateCardChime);
REX_FUNC(ScreenEStateCardView);
REX_FUNC(ScreenEStateCardClose);
REX_FUNC(ScreenEStateBoardRestore);
REX_FUNC(ScreenEStateDetails);
REX_FUNC(ScreenEStateDetailsClose);
