// The menu: player 0's pad turns the ring by one item either way, confirms
// the item in front (its scene request, the closing sprites, then the cover)
// or goes back to scene 4 at once.
#include <algorithm>

#include "game/core/math/vec4.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/screen_k/screen_k.h"
#include "game/frontend/screen_k/screen_k_parts.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/script/scenes/event_scenes.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// Posts the request of item `item`; false for an item past the last.
bool ScreenKPostItemScene(int32_t item) {
  using namespace screen_k;
  if (item < 0 || item >= kMaxItems) return false;
  // Every item but the first has a fixed scene. Item 0 depends on the game state, and the order of
  // the tests matters: enabled variants win over the event scene, which needs both a listed mode
  // and language flag 1.
  if (item != 0) {
    SceneRequest(kItemScenes[item], 0);
    return true;
  }
  const int32_t mode = gGameState->save_index;
  if (gGameState->variants_enabled != 0) {
    SceneRequest(kVariantsScene, 0);
  } else if (std::find(std::begin(kEventModes), std::end(kEventModes), mode) != std::end(kEventModes) &&
             gGameState->language_flag == 1) {
    SceneRequest(kEventScene, 0);
  } else {
    SceneRequest(kSelectedEventScene, EventSceneFollowArg(mode, "screen K"));
  }
  return true;
}

void ScreenKConfirm(uint32_t task, int32_t selection) {
  using namespace screen_k;
  // The choice is stored even if no scene can be posted; in that case the menu goes on as before.
  gGameState->screen_k_item = selection;
  if (!ScreenKPostItemScene(selection)) return;
  if (selection == 0 || selection == 2 || selection == 3) FlowSetScreenParam(0);
  MenuSoundPlay(kConfirmSound);
  if (const uint32_t close = (*gScreenKTasks)[kCloseSlotA]; close != 0) {
    ScreenKElementRestart(close, kCloseImageA, 0, 0);
  }
  if (const uint32_t close = (*gScreenKTasks)[kCloseSlotB]; close != 0) {
    ScreenKElementRestart(close, kCloseImageB, 0, 0);
  }
  const uint32_t closing = ScreenKImageEntry(0, kCloseImageA);
  // The wait lasts as long as closing image A plays, so the cover does not cut it off. Without
  // that image the wait is 0 and the cover comes on the next state's first run.
  ScreenKMainOf(task).counter = closing != 0 ? rex::GuestPtr<ShapeEntry>(closing)->frame_period.Get() : 0;
  ScreenKMainSwitchTo<&ScreenKExitWait>(task);
}

// The detail sprite plays `image` of set 0 on item `item`'s picture: its exit
// (held at the end) or its entrance (then the picture loops).
void ScreenKDetailPlay(int32_t image, int32_t item) {
  using namespace screen_k;
  const uint32_t detail = (*gScreenKTasks)[kDetailSlot];
  if (detail == 0) return;
  const int32_t mode = image == kDetailEntrance ? -1 : 0;
  const auto picture = static_cast<uint16_t>(item + kFirstDetailImage);
  // The restart fills the descriptor with the motion's own picture, so the item's picture is put
  // in after it, and only if the restart took place.
  if (!ScreenKElementRestart(detail, image, mode, picture)) return;
  ScreenKElementShow(ScreenKAnimOf(detail).target, item + kFirstDetailImage);
}

// The label element stops on its current label and fades out; an overlay fades the new one in.
void ScreenKLabelsTurn(int32_t next) {
  using namespace screen_k;
  const uint32_t overlay =
      ScreenKTaskCreate(rex::GuestAddressOfFunction<&ScreenKLabelFadeIn>(), kDrawPriority, "K sprite");
  if (overlay != 0) {
    SpriteElementWork& work = ScreenKElementOf(overlay);
    work.desc.owner_word = static_cast<uint32_t>(next);
    work.desc.flags = static_cast<uint32_t>(kLabelFadeFrames);
    VecSetZero(rex::GuestAddressOf(&work.position));
    work.desc.tail = 0u;
    // The entry is cleared so that it can tell the outcome: the fill leaves it alone when the
    // label image is missing, and an entry still 0 ends the overlay.
    work.desc.entry = 0u;
    ScreenKSpriteDescInit(overlay + kSpriteTaskWorkOffset, 0, next + 1);
    if (work.desc.entry == 0) TaskKill(overlay);
  }
  const uint32_t label = (*gScreenKTasks)[kLabelSlot];
  if (label == 0) return;
  SpriteAnimWork& anim = ScreenKAnimOf(label);
  const uint32_t element = anim.target;
  // A label still in its opening motion jumps to its queued image, so the fade starts from the
  // standing label.
  if (anim.mode < 0) {
    ScreenKSpriteDescInit(element + kSpriteTaskWorkOffset, anim.queued_set, anim.queued_image);
    anim.mode = 1;
    anim.queued_set = 0;
    anim.queued_image = 0;
  }
  SpriteDesc& desc = ScreenKElementOf(element).desc;
  desc.flags = static_cast<uint32_t>(kLabelFadeFrames);
  desc.owner_word = static_cast<uint32_t>(next);
  // The animation task stops updating but stays alive, because its work area holds the target by
  // which the draw task is found.
  ScreenKSwitchTo<&StubNoOp>(label);
  ScreenKSwitchTo<&ScreenKLabelFadeOut>(element);
}

void ScreenKTurn(uint32_t task, int32_t selection, int32_t next, bool backwards) {
  using namespace screen_k;
  ScreenKMainWork& main = ScreenKMainOf(task);
  const int32_t count = main.item_count;
  main.selection = next;
  MenuSoundPlay(kTurnSound);
  if (const uint32_t templ = (*gScreenKTasks)[kTemplateSlot]; templ != 0) {
    SpriteAnimWork& anim = ScreenKAnimOf(templ);
    // Puts the template sprite on its last frame, for example 19 of a length of 20, for the length
    // of the turn; the move wait sets it back to 0.
    anim.clock_a = anim.length_a - 1.0f;
    anim.clock_b = anim.length_b - 1.0f;
  }
  if (const uint32_t preview = (*gScreenKTasks)[kPreviewSlot]; preview != 0) {
    ScreenKPreviewWork& w = *rex::GuestPtr<ScreenKPreviewWork>(preview + kSpriteTaskWorkOffset);
    // Starts the fade-out of the old picture; `wanted` names the one that follows.
    w.fade = -1;
    w.wanted = next;
  }
  // The exit plays on the old choice's picture, so it takes `selection` and not `next`.
  ScreenKDetailPlay(kDetailExit, selection);
  ScreenKLabelsTurn(next);
  // The same rule as when the ring is built. With six items, a step from item 2 to item 3 moves
  // item 3 from slot 1 to 0 and item 2 from 0 to 5, so slots fall by one and the direction is -1.
  int32_t slot = (count - next) % count;
  for (int32_t i = 0; i < count; ++i, slot = (slot + 1) % count) {
    const uint32_t item_task = (*gScreenKTasks)[kFirstItemSlot + i];
    if (item_task == 0) continue;
    ScreenKItemWork& item = ScreenKItemOf(item_task);
    item.slot = slot;
    item.remaining = kTurnFrames;
    item.direction = backwards ? 1 : -1;
    ScreenKSwitchTo<&ScreenKItemRotate>(item_task);
  }
  // The same frame count as the items get, so the menu reads the pad again once they stand in
  // their slots.
  main.counter = kTurnFrames;
  ScreenKMainSwitchTo<&ScreenKMoveWait>(task);
}

}  // namespace

void ScreenKMenuState(uint32_t task) {
  using namespace screen_k;
  ScreenKMainWork& main = ScreenKMainOf(task);
  const int32_t selection = main.selection;
  const int32_t count = main.item_count;
  const PadRecord& pad = PadRecordOfPlayer(0);
  // Confirm is tested before back, and back before a turn; each returns, so one press leads to one
  // action.
  if ((pad.pressed & kConfirmButton) != 0) return ScreenKConfirm(task, selection);
  if ((pad.pressed & kBackButton) != 0) {
    gGameState->screen_k_item = selection;
    SceneRequest(kBackScene, 0);
    FlowTransitionCover(kCoverType, 0u);
    // Ends only the main task. The other tasks of the screen keep drawing under the cover until
    // the release ends them.
    TaskKill(task);
    return;
  }
  const uint16_t direction =
      static_cast<uint16_t>((pad.stick_repeat | (pad.repeat & 0xFF)) & (kNextDirection | kPreviousDirection));
  if (count < 1) return;
  // Compared for equality, so both directions held at once give no turn.
  if (direction == kNextDirection) ScreenKTurn(task, selection, (selection + 1) % count, false);
  // Adding `count` first keeps the result from going negative: with six items, item 0 goes back to
  // item 5.
  if (direction == kPreviousDirection) ScreenKTurn(task, selection, (selection + count - 1) % count, true);
}

void ScreenKMoveWait(uint32_t task) {
  using namespace screen_k;
  ScreenKMainWork& main = ScreenKMainOf(task);
  const int32_t left = main.counter - 1;
  main.counter = left;
  if (left > 0) return;
  // The selection already holds the new choice, so the detail sprite comes back with the new
  // picture.
  ScreenKDetailPlay(kDetailEntrance, main.selection);
  if (const uint32_t templ = (*gScreenKTasks)[kTemplateSlot]; templ != 0) {
    SpriteAnimWork& anim = ScreenKAnimOf(templ);
    anim.clock_a = 0.0f;
    anim.clock_b = 0.0f;
  }
  ScreenKMainSwitchTo<&ScreenKMenuState>(task);
}

void ScreenKExitWait(uint32_t task) {
  ScreenKMainWork& main = ScreenKMainOf(task);
  // Tests the value before the decrement: a counter of 30 waits for 30 runs and covers on the next
  // one.
  const int32_t left = main.counter;
  main.counter = left - 1;
  if (left > 0) return;
  FlowTransitionCover(main.selection + 1, 0u);
  TaskKill(task);
}

REX_FUNC(ScreenKMenuState);
REX_FUNC(ScreenKMoveWait);
REX_FUNC(ScreenKExitWait);
