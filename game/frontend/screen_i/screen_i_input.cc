// Screen I's input and decision: the controlling player's pad turns the
// carousel, chooses the item at the front or cancels; a choice shows the
// decision elements and hands control back to the front-end menu.
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/input/pads.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The menu's choice 1 gives this screen to the first player's pad, any other to the second player's.
constexpr uint8_t kFirstPlayerChoice = 1;
constexpr uint16_t kConfirm = PadBtnBottom;
constexpr uint16_t kCancel = PadBtnTop;
// Up and Down pass the direction test but turn nothing; only Right and Left lead to another item.
constexpr uint16_t kDirections = PadBtnUp | PadBtnRight | PadBtnDown | PadBtnLeft;

void ScreenIAnimSpritePlay(int32_t animation) {
  // The slot is 0 when file 932 gave no data or the sprite could not be created; the screen then
  // goes on without it.
  const uint32_t sprite = (*gScreenITasks)[screen_i::kAnimSpriteTask];
  if (sprite != 0) AnimSpritePlay(sprite, animation);
}

// Every item task that is there goes on with `state`.
void ScreenIItemsGoTo(uint32_t state, bool restart_step) {
  for (int32_t i = 0; i < screen_i::kItems; ++i) {
    const uint32_t item = (*gScreenITasks)[screen_i::kFirstItemTask + i];
    if (item == 0) continue;
    // The slide counts from step 0. A step left at 30 by an earlier move would end it on its first
    // call.
    if (restart_step) ScreenIItemWorkOf(item).step = 0;
    rex::GuestPtr<TaskRecord>(item)->update = state;
  }
}

// The hand-back keeps its fade's frame count as a float in the timer word.
rex::be<float>& ScreenIFadeTimer(uint32_t task) { return *reinterpret_cast<rex::be<float>*>(&ScreenITimer(task)); }

}  // namespace

// Tests confirm, then cancel, then the directions. Confirm and cancel look at the pressed word,
// the directions at the repeat words of buttons and stick together, so either can turn the
// carousel.
void ScreenIStateSelect(uint32_t task) {
  const int32_t s = *gScreenISelection;
  const PadRecord& pad = PadRecordOfPlayer(gFrontMenu->arrangement == kFirstPlayerChoice ? 0u : 1u);
  const uint16_t pressed = pad.pressed;
  const uint16_t repeat = static_cast<uint16_t>(pad.repeat | pad.stick_repeat);
  if ((pressed & kConfirm) != 0) {
    // A locked item only sounds the refusal. The state stays, and the same call still goes on to
    // the cancel and direction tests.
    if (ScreenIItemLocked(s)) {
      MenuSoundPlay(screen_i::kRefusedSound);
    } else {
      MenuSoundPlay(screen_i::kChoiceSound);
      gGameState->text_menu_cursor = s;
      // The items slide for 30 steps while ScreenIStateDecided counts 32 frames, so the slide is
      // over before the decision image takes their place.
      ScreenIItemsGoTo(rex::GuestAddressOfFunction<&ScreenIItemStateConverge>(), true);
      ScreenIAnimSpritePlay(kAnimSpriteEnd);
      ScreenITimer(task) = 0;
      ScreenIGoTo<&ScreenIStateDecided>(task);
      PeriodicSetState5(s, PadGetPort(0), -1);
      return;
    }
  }
  if ((pressed & kCancel) != 0) {
    MenuSoundPlay(screen_i::kCancelSound);
    QVR1_STEP(SceneScreenRelease);
    ScreenIAnimSpritePlay(kAnimSpriteEnd);
    SceneRequest(screen_i::kCancelScene, 0);
    FlowTransitionCover(-1, 0u);
    // From here on the main task does nothing, so no further press is read while the transition
    // covers the screen.
    ScreenIGoTo<&StubNoOp>(task);
    return;
  }
  if ((repeat & kDirections) == 0) return;
  int32_t next;
  // The selection wraps: Right from 2 gives 0, Left from 0 gives 2. Right is tested first and wins
  // when both are set.
  if ((repeat & PadBtnRight) != 0) {
    next = s == 2 ? 0 : s + 1;
  } else if ((repeat & PadBtnLeft) != 0) {
    next = s == 0 ? 2 : s - 1;
  } else {
    return;
  }
  *gScreenISelection = next;
  ScreenIRotateItems(next);
  // A free item 2 plays animation 2, a locked one 2 + 2 = 4.
  ScreenIAnimSpritePlay(ScreenIItemLocked(next) ? next + screen_i::kLockedAnimationOffset : next);
  MenuSoundPlay(screen_i::kTurnSound);
  ScreenITimer(task) = 0;
  ScreenIGoTo<&ScreenIStateMoveWait>(task);
}

// Keeps input away for 32 frames. A turn takes an item one call of ScreenIItemStateMoveStart and
// 30 of ScreenIItemStateMove, 31 in all, so the items have settled before the next turn or choice.
// With a shorter wait a new turn would start again from the old place, because the work area takes
// the new one only on the last step.
void ScreenIStateMoveWait(uint32_t task) {
  rex::be<int32_t>& timer = ScreenITimer(task);
  timer = timer + 1;
  if (timer >= screen_i::kMoveWaitFrames) ScreenIGoTo<&ScreenIStateSelect>(task);
}

void ScreenIStateDecided(uint32_t task) {
  rex::be<int32_t>& timer = ScreenITimer(task);
  timer = timer + 1;
  if (timer < screen_i::kDecidedFrames) return;
  // The word holds the integer 32 at this point and the next state reads it as a float, so it has
  // to become 0.0 before the switch.
  ScreenIFadeTimer(task) = 0.0f;
  ScreenIItemsGoTo(rex::GuestAddressOfFunction<&ScreenIItemStateDecided>(), false);
  // Element 10 has been repeating image 15 since the intro; made anew in the play-once mode, it
  // runs through and goes.
  SpriteCreate(screen_i::kIntroElement, screen_i::kIntroLoopImage, screen_i::kModeOnceRemove, 0);
  MenuSoundPlay(screen_i::kDecisionSound);
  const uint32_t queue = (*gScreenITasks)[screen_i::kStreamQueueTask];
  if (queue != 0) StreamQueuePush(queue, screen_i::kDecisionStream);
  for (size_t i = 0; i < screen_i::kDecisionElements.size(); ++i) {
    SpriteCreate(screen_i::kDecisionElements[i], screen_i::kDecisionImages[i], screen_i::kModeOnceRemove, 0);
  }
  ScreenIGoTo<&ScreenIStateHandBack>(task);
}

void ScreenIStateHandBack(uint32_t task) {
  rex::be<float>& t = ScreenIFadeTimer(task);
  // The cap at 32 keeps the alpha below from turning negative while element 7 still plays. At t =
  // 16 the alpha is 0.5 / 32 x 16 = 0.25, at t = 32 it is 0.
  if (t < screen_i::kHandBackFadeLength) t = t + 1.0f;
  SpriteSetColor(screen_i::kOverlayElement, 0.0f, 0.0f, 0.0f,
                 screen_i::kHandBackFadeOut * (screen_i::kHandBackFadeLength - t));
  if ((SpriteGetState(screen_i::kHandBackElement) & screen_i::kStateGone) == 0) return;
  // The main task idles instead of ending, so its slot, the group and the files stay in place for
  // ScreenIStateReenter.
  rex::GuestPtr<TaskRecord>(task)->update = kTaskIdle;
  if (gFrontMenu->menu_task != 0) {
    rex::GuestPtr<TaskRecord>(gFrontMenu->menu_task)->update = rex::GuestAddressOfFunction<&FrontMenuResume>();
  }
}

REX_FUNC(ScreenIStateSelect);
REX_FUNC(ScreenIStateMoveWait);
REX_FUNC(ScreenIStateDecided);
REX_FUNC(ScreenIStateHandBack);
