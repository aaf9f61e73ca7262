/*
 * Drives the shop's board from its arrival to the farewell. ScreenEStateBoardIn waits for the
 * board and hands the task to ScreenEStateMenu, which handles at most one button or cursor step
 * per call and either stays or passes control to the purchase, the details window or the farewell.
 * e.mode is the row under the cursor, and ScreenECursorMove keeps it in step with the highlight,
 * the caption and the special row's extras. The farewell ends by resuming the hub and parking the
 * task.
 */
#include "game/frontend/hub/shop/shop_menu.h"

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_scene.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_buy.h"
#include "game/frontend/hub/shop/shop_caption.h"
#include "game/frontend/hub/shop/shop_card.h"
#include "game/frontend/hub/shop/shop_numbers.h"
#include "game/frontend/hub/shop/shop_parts.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_sprites.h"
#include "game/frontend/hub/shop/shop_view.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/skill_draw.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/script/audio/constants.h"
#include "game/services/input/pads.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kScreenEHubEntry = 2;

// A line of the shopkeeper with its voice on channel 1, chosen by one random bit.
void ScreenESay(const int16_t (&lines)[2], const int32_t (&voices)[2]) {
  // One bit picks both, so the voice belongs to the text: bit 1 gives voices[1] and lines[1].
  const uint32_t bit = RandomBits(1) & 1u;
  HubStreamStart(1, voices[bit], kStreamVolumeSetting);
  ScreenECaptionShow(lines[bit]);
}

// Row `row`'s image, highlighted or not.
void ScreenERowShow(int32_t row, bool highlighted) {
  const uint32_t driver = ScreenEGlobals->tasks[shop::kFirstRowSlot + row];
  if (driver == 0) return;
  if (row == shop::kSpecialRow) {
    ScreenESpecialRowShow(driver, ScreenESpecialIcon(highlighted), ScreenEAnchor(2, shop::kBoardBaseImage));
  } else {
    // An ordinary row has two neighbouring images, plain then highlighted: row 3 uses
    // kFirstRowImage + 6 and + 7.
    ScreenEReimage(driver, 2, shop::kFirstRowImage + 2 * row + (highlighted ? 1 : 0), 1);
  }
}

void ScreenECursorMove(int32_t from, int32_t to) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  MenuSoundPlay(shop::kSoundMove);
  const uint32_t indicator = e.tasks[shop::kIndicatorSlot];
  // The indicator and the extras change when the cursor enters or leaves the special row; a move
  // between two ordinary rows leaves both alone.
  if (to == shop::kSpecialRow) {
    if (indicator != 0) {
      ScreenEReimage(indicator, 2, shop::kIndicatorOnImage, -1);
      ScreenEQueue(indicator, -1, 2, shop::kIndicatorLoopImage);
      ScreenEPairWake(indicator);
    }
    ScreenERowFourExtrasShow();
  } else if (from == shop::kSpecialRow) {
    if (indicator != 0) ScreenEReimage(indicator, 2, shop::kIndicatorOffImage, 0);
    ScreenERowFourExtrasHide();
  }
  const uint32_t cursor = e.tasks[shop::kCursorSlot];
  if (cursor != 0) {
    // The position is computed from the row and not moved by a step, so wrapping from the last row
    // to the first needs no special case: row 3 lies at three spacings, row 0 at 0.
    Vec4& at = ScreenEWork<SpriteElementWork>(ScreenEElementOf(cursor)).position;
    at.x = 0.0f;
    at.y = static_cast<float>(to) * shop::kRowSpacing;
  }
  ScreenERowShow(from, false);
  ScreenERowShow(to, true);
  ScreenECaptionShow(static_cast<int16_t>(shop::kRowCaption + to));
  e.mode = to;
  rex::log::Get("frontend").info("shop: the cursor is on row {}", to);
}

// Whether row `row` can be bought: a skill, enough points, and fewer copies than the skill's cap.
bool ScreenEBuyable(int32_t row) {
  const uint32_t record = HubActiveRecord();
  const int32_t skill = ScreenEGlobals->draws[row];
  // These tests must precede the lookups below, which use the skill as an index and the record as
  // an address.
  if (record == 0 || skill < 0 || skill >= kSkillDrawSkills || *gSkillTable == 0) return false;
  const SaveRecord& r = *rex::GuestPtr<SaveRecord>(record);
  // Points equal to the price are enough: 500 points buy a row priced 500. The cap is tested
  // separately, so 3 copies against a cap of 3 still refuse the row.
  if (r.points < ScreenEGlobals->prices[row]) return false;
  return r.params_progress[skill] < rex::GuestPtr<SkillRecord>(*gSkillTable)[skill].count_cap;
}

void ScreenELeaveStart(uint32_t task) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  MenuSoundPlay(shop::kSoundLeave);
  if (e.tasks[shop::kBoardSlot] != 0) ScreenEReimage(e.tasks[shop::kBoardSlot], 2, shop::kBoardLeaveImage, 0);
  for (int32_t slot = shop::kCursorSlot; slot <= 19; ++slot) ScreenEPairPark(e.tasks[slot]);
  for (int32_t slot : {20, 21}) {
    const uint32_t number = e.tasks[slot];
    if (number == 0) continue;
    // The number's element is a task of its own whose id is kept in the number's work, so both
    // have to be parked.
    ScreenEPark(ScreenEWork<ScreenENumberWork>(number).element);
    ScreenEPark(number);
  }
  ScreenEPark(e.tasks[22]);
  ScreenEPark(e.tasks[shop::kCursorLinesSlot]);
  if (e.mode == shop::kSpecialRow) ScreenERowFourExtrasHide();
  ScreenESay(shop::kLeaveLines, shop::kLeaveVoices);
  const uint32_t motion = e.tasks[shop::kFarewellModelSlot];
  // Motion, holder and instance may each be 0; the farewell motion is then skipped, but the
  // caption, the voice and the wait still run.
  const uint32_t holder = motion == 0 ? 0u : static_cast<uint32_t>(ScreenEWork<ScreenEMotionWork>(motion).holder);
  if (holder != 0 && ScreenEWork<ScreenEHolderWork>(holder).instance != 0u) {
    ScreenEHolderWork& h = ScreenEWork<ScreenEHolderWork>(holder);
    ModelSetMotion(h.instance, kPlayerA, shop::kFarewellMotion);
    h.loop = 0;
    // Asked for after ModelSetMotion, so that the count belongs to the farewell. Frame 0 starts it
    // from the beginning, with the loop flag off.
    h.frame_count = HubMotionFrames(h.instance, 1);
    h.frame = 0.0f;
  }
  ScreenECounter(task) = shop::kLeaveFrames;
  rex::log::Get("frontend").info("shop: the farewell plays");
  ScreenEWake(task, rex::GuestAddressOfFunction<&ScreenEStateLeave>());
}

}  // namespace

void ScreenEStateBoardIn(uint32_t task) {
  ScreenEAnimateBoard();
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  // Goes on when the counter is exactly 0, so it has to start at 1 or more; from 0 it would step
  // to -1 and keep waiting. The other timed card states test for 0 or below instead.
  if (counter != 0) return;
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  // Full tint and scale are written outright, so the board rests at exactly 1 whatever value the
  // animation last left.
  e.tint = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  e.board_scale.x = 1.0f;
  e.board_scale.y = 1.0f;
  ScreenEWake(e.tasks[shop::kCounterSlot], rex::GuestAddressOfFunction<&ScreenEPointsCounter>());
  ScreenECaptionShow(shop::kRowCaption);
  // Created here, when the board is in; leaving parks this same task and the board's restore wakes
  // it, both through its slot.
  e.tasks[shop::kCursorLinesSlot] =
      ScreenETaskCreateIn<&ScreenECursorTask>(shop::kCursorLinesPriority, shop::kElementName);
  rex::log::Get("frontend").info("shop: takes input");
  ScreenEWake(task, rex::GuestAddressOfFunction<&ScreenEStateMenu>());
}

void ScreenEStateMenu(uint32_t task) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  const PadRecord& pad = PadRecordOfPlayer(0);
  const uint16_t pressed = pad.pressed;
  // The order of the tests is their priority: leave goes before buy, and both go before details
  // and the cursor, since each of these branches returns.
  if ((pressed & shop::kLeaveButton) != 0) {
    ScreenELeaveStart(task);
    return;
  }
  if ((pressed & shop::kBuyButton) != 0) {
    if (ScreenEBuyable(e.mode)) {
      ScreenEBuyStart(task);
    } else {
      rex::log::Get("frontend").info("shop: row {} cannot be bought", e.mode.Get());
      MenuSoundPlay(shop::kSoundRefused);
      ScreenESay(shop::kRefusedLines, shop::kRefusedVoices);
    }
    return;
  }
  if ((pressed & shop::kDetailsButton) != 0 && e.mode == shop::kSpecialRow) {
    ScreenEDetailsOpen(task);
    return;
  }
  // The comparison below is exact, so two directions of the mask held together match neither case
  // and the cursor stays.
  const uint16_t d = static_cast<uint16_t>((pad.repeat | pad.stick_repeat) & shop::kDirections);
  const int32_t row = e.mode;
  // kRows is added because row - 1 would be negative on row 0: with five rows, (0 + 5 - 1) % 5 is
  // 4, and down from row 4 gives 5 % 5 = 0.
  if (d == PadBtnUp) ScreenECursorMove(row, (row + shop::kRows - 1) % shop::kRows);
  if (d == PadBtnDown) ScreenECursorMove(row, (row + 1) % shop::kRows);
}

void ScreenEStateLeave(uint32_t task) {
  ScreenEAnimateBoard();
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  // A press of leave or buy cuts the rest of the wait short.
  if (counter != 0 && (PadRecordOfPlayer(0).pressed & (shop::kLeaveButton | shop::kBuyButton)) == 0) return;
  HubResume(kScreenEHubEntry);
  ScreenCalls().TransitionStartCover(0, 0u, rex::GuestAddressOfFunction<&HubCoverDraw>());
  // Parking the task keeps this state from resuming the hub a second time.
  ScreenEPark(task);
}

void ScreenERowFourExtrasShow() {
  const uint32_t extras = ScreenEGlobals->tasks[shop::kExtrasSlot];
  if (extras == 0) return;
  ScreenEReimage(extras, 2, shop::kExtrasOnImage, -1);
  ScreenEQueue(extras, -1, 2, shop::kExtrasLoopImage);
  ScreenEPairWake(extras);
}

// Changes the image without parking the task, so the element can still show the off image.
void ScreenERowFourExtrasHide() {
  const uint32_t extras = ScreenEGlobals->tasks[shop::kExtrasSlot];
  if (extras != 0) ScreenEReimage(extras, 2, shop::kExtrasOffImage, 0);
}

REX_FUNC(ScreenEStateBoardIn);
REX_FUNC(ScreenEStateMenu);
REX_FUNC(ScreenEStateLeave);
REX_FUNC(ScreenERowFourExtrasShow);
REX_FUNC(ScreenERowFourExtrasHide);
