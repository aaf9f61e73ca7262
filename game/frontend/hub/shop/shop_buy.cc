/*
 * Runs one shop purchase as a chain of task states, each handing the main task to the next by
 * waking it with a new function address. The effect plays, the question is asked, the save flow is
 * polled, and then either the menu returns or the board is cleared, the card turns and its picture
 * is loaded. The states share the row in `mode` and that row's entries in `draws` and `prices`, so
 * none of these may change before the chain ends. The task's counter holds the wait of the state
 * about to run, so it is set before the switch. Refusals and failed saves leave through
 * ScreenEStateMenuReturn, a committed purchase through ScreenEStateCardReveal.
 */
#include "game/frontend/hub/shop/shop_buy.h"

#include <algorithm>
#include <cmath>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/data/run_once.h"
#include "game/core/math/guest_float.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_file_slots.h"
#include "game/frontend/hub/hub_save_flow.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_caption.h"
#include "game/frontend/hub/shop/shop_card.h"
#include "game/frontend/hub/shop/shop_frame.h"
#include "game/frontend/hub/shop/shop_menu.h"
#include "game/frontend/hub/shop/shop_numbers.h"
#include "game/frontend/hub/shop/shop_parts.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_sprites.h"
#include "game/frontend/hub/shop/shop_view.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/scene/flow/platform/platform_ops.h"
#include "game/script/audio/constants.h"
#include "game/services/input/pads.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "game/ui/dialog/dialog_globals.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// With these three outcomes ScreenECommits drops the purchase.
constexpr int32_t kScreenESaveCancelled = -1;
constexpr int32_t kScreenESaveDeclined = 2;
constexpr int32_t kScreenESaveBack = 3;
// These ids repeat shop::kPrizeFlagged, kPrizeFirst and kPrizeSecond, so a change to one set must
// be made in the other.
constexpr int32_t kScreenEPrizeFlagged = 258;
constexpr int32_t kScreenEPrizeFirst = 260;
constexpr int32_t kScreenEPrizeSecond = 261;

void ScreenESwitch(uint32_t task, uint32_t state) { ScreenEWake(task, state); }

// The state is a template argument, so its guest address is looked up by function and no call site
// handles a raw address.
template <auto State>
void ScreenESwitchTo(uint32_t task) {
  ScreenESwitch(task, rex::GuestAddressOfFunction<State>());
}

// Slot `slot` shows image `image` of `set` in `mode`; `working` wakes both of its tasks. The slot's element
// keeps the data pack it was made with, so `set` is the set the slot was made on.
void ScreenESlotShow(int32_t slot, int32_t set, int32_t image, int32_t mode, bool working) {
  // A slot with no task is passed over, so callers may show images on slots that were never
  // filled.
  const uint32_t driver = ScreenEGlobals->tasks[slot];
  if (driver == 0) return;
  ScreenEReimage(driver, set, image, mode);
  if (working) ScreenEPairWake(driver);
}

// A driver's first run length as a frame count, truncated and saturated.
int32_t ScreenERunFrames(float length) { return qvr1::gf::ToInt32Saturating(length); }

// The result is at least 1 even for an empty slot or a zero-length run, so a wait set from it ends
// on the state's first countdown at the earliest.
int32_t ScreenESlotFrames(int32_t slot) {
  const uint32_t driver = ScreenEGlobals->tasks[slot];
  return driver == 0 ? 1 : std::max(1, ScreenERunFrames(ScreenEWork<SpriteAnimWork>(driver).length_a));
}

// The choice's two images for choice `c` (0 yes, 1 no).
void ScreenEChoiceShow(int32_t c, bool working) {
  // The two slots step differently through their images: choice 0 shows 40 and 43, choice 1 shows
  // 41 and 46.
  ScreenESlotShow(shop::kChoiceSlotA, shop::kPurchaseSet, shop::kChoiceImageA + c, 1, working);
  ScreenESlotShow(shop::kChoiceSlotB, shop::kPurchaseSet, shop::kChoiceImageB + 3 * c, 1, working);
}

// Back to the menu after `frames` frames, the effect ending.
void ScreenEBuyBack(uint32_t task, bool effect_ends) {
  // Both choice images are parked here, so the question disappears at once while the effect may
  // still play its end image.
  ScreenEPairPark(ScreenEGlobals->tasks[shop::kChoiceSlotA]);
  ScreenEPairPark(ScreenEGlobals->tasks[shop::kChoiceSlotB]);
  if (effect_ends) ScreenESlotShow(shop::kEffectSlot, shop::kPurchaseSet, shop::kEffectEndImage, 0, false);
  // The length is read after the end image has been set on the driver, so the wait fits that image
  // and not the loop before it.
  ScreenECounter(task) = effect_ends ? ScreenESlotFrames(shop::kEffectSlot) : 1;
  ScreenESwitchTo<&ScreenEStateMenuReturn>(task);
}

void ScreenEDecline(uint32_t task) {
  MenuSoundPlay(shop::kSoundLeave);
  ScreenEBuyBack(task, true);
}

// The working copy of the purchase: the price taken, the skill counted up to its cap, the prize bytes.
void ScreenEBuyEdit(uint32_t block) {
  // This runs on the block given by the save flow, not on the active record, so a dropped save
  // leaves the player's points and skills alone.
  SaveRecord& copy = *rex::GuestPtr<SaveRecord>(block);
  const int32_t row = ScreenEGlobals->mode;
  const int32_t skill = ScreenEGlobals->draws[row];
  // Nothing here compares points with the price; the row must already have been found affordable
  // when the purchase starts.
  copy.points = copy.points - ScreenEGlobals->prices[row];
  const uint8_t cap = rex::GuestPtr<SkillRecord>(*gSkillTable)[skill].count_cap;
  // The sum is made in 32 bits before the cap is applied, so a count of 255 cannot wrap to 0. With
  // a cap of 5, an owned count of 4 becomes 5 and a count of 5 stays 5.
  copy.params_progress[skill] = static_cast<uint8_t>(std::min<int32_t>(copy.params_progress[skill] + 1, cap));
  if (skill == kScreenEPrizeFlagged) {
    copy.ring_extra_item = 1;
    QVR1_STEP(FlowSaveIfSet, 1);
  } else if (skill == kScreenEPrizeFirst) {
    // This byte is the prize stage: prize 260 is offered below stage 1 and 261 below stage 2, so
    // writing 1 or 2 retires the prize just bought.
    copy.short_list_highest = 1;
  } else if (skill == kScreenEPrizeSecond) {
    copy.short_list_highest = 2;
  }
}

void ScreenEAccept(uint32_t task) {
  MenuSoundPlay(shop::kSoundConfirm);
  // The request carries ScreenEBuyEdit as a callback, so the price and skill are applied by the
  // save flow and not by this function.
  const HubSaveRequest request{rex::GuestAddressOf(&ScreenEGlobals->pool_block),
                               HubActiveRecord(),
                               rex::GuestAddressOf(&ScreenEGlobals->save_descriptor[0]),
                               ScreenEGlobals->buffers[12],
                               ScreenEGlobals->buffers[shop::kDialogBuffer],
                               HubPlayerIndex->Get(),
                               shop::kSaveMessage,
                               "shop",
                               shop::kSaveLine,
                               &ScreenEBuyEdit};
  if (!HubSaveOpen(request)) {
    ScreenEBuyBack(task, true);  // no save: the purchase is dropped
    return;
  }
  // The choice goes away only once the save flow has opened; the refused path above parks it
  // through ScreenEBuyBack instead.
  ScreenEPairPark(ScreenEGlobals->tasks[shop::kChoiceSlotA]);
  ScreenEPairPark(ScreenEGlobals->tasks[shop::kChoiceSlotB]);
  ScreenESlotShow(shop::kEffectSlot, shop::kPurchaseSet, shop::kEffectEndImage, 0, false);
  ScreenESwitchTo<&ScreenEStateBuySave>(task);
}

// HubSavePoll is given this test to judge the player's or the save's outcome. It lists what drops
// the purchase, so an outcome not named here commits it.
bool ScreenECommits(int32_t outcome) {
  return outcome != kScreenESaveCancelled && outcome != kScreenESaveDeclined && outcome != kScreenESaveBack;
}

// The board cleared away after a saved purchase, the card model turning, the card file asked for.
void ScreenECardStart(uint32_t task) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  int32_t frames = 1;
  if (e.tasks[shop::kBoardSlot] != 0) {
    // The leaving image is set before its length is read, since that length becomes the first part
    // of the card turn's wait.
    ScreenEReimage(e.tasks[shop::kBoardSlot], 2, shop::kBoardLeaveImage, 0);
    frames = ScreenERunFrames(ScreenEWork<SpriteAnimWork>(e.tasks[shop::kBoardSlot]).length_a);
  }
  for (int32_t slot = shop::kCursorSlot; slot <= 19; ++slot) ScreenEPairPark(e.tasks[slot]);
  // Slots 20 and 21 hold number tasks that keep their sprite element in their own work area, so
  // the element is parked as well as the task.
  for (const int32_t slot : {20, 21}) {
    if (e.tasks[slot] == 0) continue;
    ScreenEPark(ScreenEWork<ScreenENumberWork>(e.tasks[slot]).element);
    ScreenEPark(e.tasks[slot]);
  }
  ScreenEPark(e.tasks[22]);
  ScreenEPark(e.tasks[shop::kCursorLinesSlot]);
  if (e.tasks[shop::kCaptionTask] != 0) {
    ScreenECaptionWork& c = ScreenEWork<ScreenECaptionWork>(e.tasks[shop::kCaptionTask]);
    // With no next line and a negative fade step, the shopkeeper's caption fades out and nothing
    // follows it.
    c.next = shop::kCaptionNone;
    c.fade = -15;
  }
  const int32_t skill = e.draws[e.mode];
  // The picture is requested now so that it can load while the card turns; skill 258 asks for file
  // 2303.
  ScreenEFileRequest(shop::kCardSlotB, shop::kSkillPictureBase + skill);
  const uint32_t motion = e.tasks[shop::kCardModelSlot];
  if (motion != 0) {
    // The motion task stops while its holder is woken with a different draw function, which then
    // turns the model itself.
    ScreenEPark(motion);
    const uint32_t holder = ScreenEWork<ScreenEMotionWork>(motion).holder;
    ScreenEHolderWork& h = ScreenEWork<ScreenEHolderWork>(holder);
    const uint32_t category = rex::GuestPtr<SkillRecord>(*gSkillTable)[skill].card_kind;
    h.param = shop::kCardModelParam;
    // Categories 0 to 3 use buffers 16 to 19, and anything higher shares the last: category 6 is
    // clamped to 3 and takes buffer 19.
    h.data = e.buffers[shop::kFirstCategoryPack + static_cast<int32_t>(std::min<uint32_t>(category, 3))];
    ScreenEWake(holder, rex::GuestAddressOfFunction<&ScreenETurnedModelDraw>());
  }
  // A board run of 40 frames gives 160: the first 40 let the board leave, the last 120 may be
  // skipped.
  ScreenECounter(task) = std::max(frames, 0) + shop::kTurnSkipFrames;
  ScreenESwitchTo<&ScreenEStateCardTurn>(task);
}

}  // namespace

// Entered from the menu with `mode` on the chosen row. The effect's first image plays once with
// its loop image queued behind it, and the counter is set to that first run so the question
// appears as the loop begins. The dimmed tint and hidden row-four extras are undone in
// ScreenEStateMenuReturn.
void ScreenEBuyStart(uint32_t task) {
  MenuSoundPlay(shop::kSoundConfirm);
  MenuSoundPlay(shop::kSoundBuy);
  const uint32_t effect = ScreenEGlobals->tasks[shop::kEffectSlot];
  ScreenESlotShow(shop::kEffectSlot, shop::kPurchaseSet, shop::kEffectImage, -1, true);
  if (effect != 0) ScreenEQueue(effect, -1, shop::kPurchaseSet, shop::kEffectLoopImage);
  ScreenECounter(task) = ScreenESlotFrames(shop::kEffectSlot);
  HubStreamStart(1, shop::kBuyVoice, kStreamVolumeSetting);
  ScreenECaptionShow(shop::kBuyLine);
  ScreenETintLevel(shop::kDim);
  if (ScreenEGlobals->mode == shop::kSpecialRow) ScreenERowFourExtrasHide();
  ScreenESwitchTo<&ScreenEStateBuyAsk>(task);
}

void ScreenEStateBuyAsk(uint32_t task) {
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  if (counter > 0) return;
  ScreenEChoiceShow(1, true);
  // The cursor starts on 1, which is no, so pressing the buy button without moving declines.
  ScreenEGlobals->confirm_choice = 1;
  rex::log::Get("frontend")
      .info("shop: asks whether to buy skill {}", ScreenEGlobals->draws[ScreenEGlobals->mode].Get());
  ScreenESwitchTo<&ScreenEStateBuyConfirm>(task);
}

void ScreenEStateBuyConfirm(uint32_t task) {
  const PadRecord& pad = PadRecordOfPlayer(0);
  const uint16_t pressed = pad.pressed;
  // The leave button is tested first, so pressing both buttons in one frame declines.
  if ((pressed & shop::kLeaveButton) != 0) {
    ScreenEDecline(task);
    return;
  }
  if ((pressed & shop::kBuyButton) != 0) {
    if (ScreenEGlobals->confirm_choice == 0) {
      ScreenEAccept(task);
    } else {
      ScreenEDecline(task);
    }
    return;
  }
  const uint16_t d = static_cast<uint16_t>((pad.repeat | pad.stick_repeat) & shop::kDirections);
  // Exactly one direction must be held: up and down together match neither value and are ignored.
  if (d != PadBtnUp && d != PadBtnDown) return;
  // With two choices either direction flips 0 to 1 or 1 to 0, so the cursor wraps.
  const int32_t c = ScreenEGlobals->confirm_choice ^ 1;
  ScreenEGlobals->confirm_choice = c;
  MenuSoundPlay(shop::kSoundMove);
  ScreenEChoiceShow(c, false);
}

void ScreenEStateBuySave(uint32_t task) {
  const HubSaveEnd end =
      HubSavePoll(rex::GuestAddressOf(&ScreenEGlobals->pool_block), HubActiveRecord(), &ScreenECommits);
  if (end == HubSaveEnd::kRunning) return;
  ScreenEPairPark(ScreenEGlobals->tasks[shop::kEffectSlot]);
  if (end != HubSaveEnd::kCommitted) {
    // A counter of 1 reaches 0 on the next state's first run, so the menu returns without a
    // further wait.
    ScreenECounter(task) = 1;
    ScreenESwitchTo<&ScreenEStateMenuReturn>(task);
    return;
  }
  const uint32_t record = HubActiveRecord();
  rex::log::Get("frontend")
      .info("shop: bought skill {} for {} points; {} points left", ScreenEGlobals->draws[ScreenEGlobals->mode].Get(),
            ScreenEGlobals->prices[ScreenEGlobals->mode].Get(),
            record == 0 ? 0 : rex::GuestPtr<SaveRecord>(record)->points.Get());
  // Reached only after a commit, as clearing the board cannot be undone by ScreenEStateMenuReturn.
  ScreenECardStart(task);
}

void ScreenEStateCardTurn(uint32_t task) {
  ScreenEAnimateBoard();
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  if (counter <= 0) {
    ScreenESwitchTo<&ScreenEStateCardLoad>(task);
    return;
  }
  // Buttons are ignored until the board's own run has passed. Starting from 160, they count from
  // the 40th frame, when the counter reaches 120.
  if (counter > shop::kTurnSkipFrames) return;
  if ((PadRecordOfPlayer(0).pressed & (shop::kLeaveButton | shop::kBuyButton)) != 0) {
    ScreenESwitchTo<&ScreenEStateCardLoad>(task);
  }
}

void ScreenEStateCardLoad(uint32_t task) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  // A refused or failed card (its request 0 or over) is an empty slot, logged, not a wait for ever.
  if (FileWordLoading(e.requests[shop::kCardSlotB])) return;
  const uint32_t card = HubFileSlotTake(e.requests[shop::kCardSlotB], e.data[shop::kCardSlotB], shop::kFileOwner);
  e.buffers[21] = card;
  // `card` may be 0 when the file was refused or failed; the reveal still follows, with buffer 21
  // empty.
  if (card != 0) RunOnce(card);
  MenuSoundPlay(shop::kSoundCardIn);
  ScreenESlotShow(shop::kArrivalSlot, shop::kArrivalSet, shop::kArrivalImage, 0, true);
  const uint32_t arrival = e.tasks[shop::kArrivalSlot];
  const SpriteAnimWork* w = arrival == 0 ? nullptr : &ScreenEWork<SpriteAnimWork>(arrival);
  // The longer of the driver's two runs is used, so neither is cut off: lengths 20 and 35 give 35
  // frames.
  ScreenECounter(task) =
      w == nullptr ? 1 : ScreenERunFrames(shop::kArrivalFactor * std::max<float>(w->length_a, w->length_b));
  ScreenESwitchTo<&ScreenEStateCardReveal>(task);
}

void ScreenEStateMenuReturn(uint32_t task) {
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  if (counter > 0) return;
  // The effect is parked only after the countdown, which lets its end image finish.
  ScreenEPairPark(ScreenEGlobals->tasks[shop::kEffectSlot]);
  ScreenECaptionShow(static_cast<int16_t>(shop::kRowCaption + ScreenEGlobals->mode));
  if (ScreenEGlobals->mode == shop::kSpecialRow) ScreenERowFourExtrasShow();
  ScreenETintLevel(1.0f);
  rex::log::Get("frontend").info("shop: takes input");
  ScreenESwitchTo<&ScreenEStateMenu>(task);
}

// The six states that this chain installs by address are registered here.
REX_FUNC(ScreenEStateBuyAsk);
REX_FUNC(ScreenEStateBuyConfirm);
REX_FUNC(ScreenEStateBuySave);
REX_FUNC(ScreenEStateCardTurn);
REX_FUNC(ScreenEStateCardLoad);
REX_FUNC(ScreenEStateMenuReturn);
