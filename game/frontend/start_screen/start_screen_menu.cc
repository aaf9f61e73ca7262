/*
 * Runs the title menu: cursor moves, item choice, the dialog's answer and the closing animations.
 * A choice either starts the exit countdown at once or opens a dialog, whose acceptance closes the
 * labels. Leaving goes through one exit state, where `path` 0 returns to the intro and 1 goes on
 * to the start caption. The states share `counter`, loaded with the length of the animation to
 * wait for, and `saved_pad`, which lets a declined dialog undo the change of port 0.
 */
#include <algorithm>

#include "game/frontend/hub/hub_caption.h"
#include "game/frontend/start_screen/constants.h"
#include "game/frontend/start_screen/start_screen_elements.h"
#include "game/frontend/start_screen/start_screen_quads.h"
#include "game/frontend/start_screen/start_screen_states.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/registration.h"

namespace {

namespace ss = start_screen;

constexpr int32_t kSceneAPads = 4;
constexpr int32_t kSceneAStartItem = 2;  // the item that starts the game at once
constexpr int32_t kSceneAMoveImage = 5;  // the highlight's leaving image

struct SceneARetarget {
  int32_t slot, set, image;
};
// The labels' closing images, then the panel's.
constexpr SceneARetarget kSceneARetargets[] = {{9, 1, 10}, {10, 1, 12}, {11, 1, 18}, {12, 1, 21}, {13, 2, 2}};
// Covers the rows for slots 9 to 12, so a call with this count leaves the panel in slot 13 alone;
// the panel's row must stay last.
constexpr int32_t kSceneALabelRetargets = 4;
struct SceneAClosing {
  int32_t slot, image;
};
constexpr SceneAClosing kSceneAClosings[] = {{5, 6}, {6, 7}, {7, 22}, {8, 23}};

// Restarts the first `rows` retarget rows on their closing images in hold
// mode; the longest of their lengths.
int32_t SceneARetargetRows(int32_t rows) {
  int32_t longest = 0;
  for (int32_t r = 0; r < rows; ++r) {
    const SceneARetarget& row = kSceneARetargets[r];
    SceneARetargetSlot(row.slot, row.set, row.image);
    // Read after the retarget, so it is the closing image's length. An empty slot adds 0.
    longest = std::max(longest, SceneAElementLength(gSceneAWork->tasks[row.slot]));
  }
  return longest;
}

void SceneACloseItems(const SceneAMainWork& main) {
  SceneAKillSlot(kSceneAFirstItemSlot);
  SceneAKillSlot(kSceneAFirstItemSlot + 1);
  if (main.item_count >= 3) SceneAKillSlot(kSceneAThirdItemSlot);
  SceneAKillSlot(kSceneAHighlightSlot);
}

void SceneADialogDeclined(uint32_t task) {
  SceneASwitchTo<&SceneAMenuState>(task);
  // Port 0 goes back first, because the sign-in test below asks about the pad on that port.
  PadAssignPort(0, static_cast<uint32_t>(gSceneAWork->saved_pad.Get()));
  const int32_t saved = *gSceneASavedUser;
  const bool signed_in = SaveIsUserSignedIn(PadGetPort(0)) != 0;
  // The third item goes when the sign-in no longer matches the saved user: saved -1 with port 0's
  // user now signed in, or saved 1 with user 1 signed out.
  if ((saved < 0 && signed_in) || (saved >= 0 && SaveIsUserSignedIn(saved) == 0)) SceneADropThirdItem();
  gSaveState->active_user = saved;
}

}  // namespace

void SceneACaptionFadeOut() {
  const uint32_t caption = gSceneAWork->tasks[kSceneACaptionSlot];
  if (caption == 0) return;
  HubCaptionWork& c = *rex::GuestPtr<HubCaptionWork>(caption + kSpriteTaskWorkOffset);
  // The task itself stays alive, so the start caption can be shown through the same slot later.
  c.next = -1;
  c.fade = -1;
}

bool SceneADialogAccepted(uint32_t task) {
  const int32_t result = gDialog->outcome;
  // An outcome of 0 means no answer yet, so the dialog stays open. False also covers a declined
  // dialog, where the state has already been switched, so a caller must return at once.
  if (result == 0) return false;
  ScreenCalls().DialogClose();
  if (result == 1) return true;
  SceneADialogDeclined(task);
  return false;
}

void SceneAMenuState(uint32_t task) {
  SceneAMainWork& main = SceneAMain(task);
  SceneAWork& w = *gSceneAWork;
  if ((SceneAPressedButtons() & ss::kButtonY) != 0) {
    SceneAPlaySound(ss::kSoundBack);
    SceneAPlaySound(ss::kSoundBackTwo);
    SceneAPlaySound(ss::kSoundClose);
    // All five rows, so the panel closes together with the labels.
    const int32_t longest = SceneARetargetRows(static_cast<int32_t>(std::size(kSceneARetargets)));
    SceneACloseItems(main);
    if (const uint32_t caption = w.tasks[kSceneACaptionSlot]) TaskKill(caption);
    w.tasks[kSceneACaptionSlot] = 0u;
    main.counter = longest;
    main.path = 0;
    SceneASwitchTo<&SceneAMenuExitState>(task);
    return;
  }
  for (int32_t pad = 0; pad < kSceneAPads; ++pad) {
    if ((gPadBlock->records[pad].pressed & ss::kButtonA) == 0) continue;
    const int32_t cursor = main.cursor;
    // Any pad may open a dialog, but only the one on port 0 may start the game. With pad 1 on port
    // 0, a press on pad 3 is refused and the menu stays.
    if (cursor == kSceneAStartItem && pad != PadGetPort(0)) {
      SceneAPlaySound(ss::kSoundRefused);
      return;
    }
    // Must be saved before the assignment below replaces it.
    w.saved_pad = PadGetPort(0);
    PadAssignPort(0, static_cast<uint32_t>(pad));
    SceneAPlaySound(ss::kSoundConfirm);
    if (cursor == kSceneAStartItem) {
      ScreenCalls().TransitionStartCover(-1, 0u, 0u);
      main.counter = ss::kExitFrames;
      SceneASwitchTo<&SceneAExitCountdownState>(task);
      return;
    }
    ScreenCalls().DialogOpen(cursor, w.data_blocks[ss::kDialogBlock].Get(), w.data_blocks[ss::kTextBlock].Get(), pad,
                             0u, w.large_files[0].Get(), w.large_files[1].Get(), w.large_file_sizes[1].Get(), 0u,
                             ss::kDialogQuestion);
    if (cursor == 0)
      SceneASwitchTo<&SceneADialogWaitState>(task);
    else
      SceneASwitchTo<&SceneADialogOneWaitState>(task);
    return;
  }
  uint16_t repeat = 0;
  for (int32_t p = 0; p < kSceneAPads; ++p) {
    const PadRecord& record = gPadBlock->records[PadGetPort(p)];
    // Merges buttons and sticks of all four ports, so any player can move the cursor.
    repeat |= record.repeat | record.stick_repeat;
  }
  repeat &= ss::kButtonUp | ss::kButtonDown;
  const int32_t count = main.item_count;
  // Up and down together give 0x50, which equals neither value, so the cursor stays.
  if (repeat == ss::kButtonUp) {
    // Adding count - 1 avoids a negative remainder: from item 0 of 3 it gives 2 % 3 = 2.
    main.cursor = (main.cursor + count - 1) % count;
  } else if (repeat == ss::kButtonDown) {
    main.cursor = (main.cursor + 1) % count;
  } else {
    return;
  }
  SceneAPlaySound(ss::kSoundCursor);
  SceneARetargetSlot(kSceneAHighlightSlot, ss::kMenuSet, kSceneAMoveImage);
  SceneACaptionFadeOut();
  // Taken after the retarget, so the settle state gets the length of the leaving image.
  main.counter = SceneAElementLength(w.tasks[kSceneAHighlightSlot]);
  SceneASwitchTo<&SceneACursorSettleState>(task);
}

void SceneADialogWaitState(uint32_t task) {
  if (!SceneADialogAccepted(task)) return;
  SceneAMainWork& main = SceneAMain(task);
  const int32_t longest = SceneARetargetRows(kSceneALabelRetargets);
  SceneACloseItems(main);
  SceneACaptionFadeOut();
  SceneAPlaySound(ss::kSoundClose);
  main.counter = longest;
  main.path = 1;
  SceneASwitchTo<&SceneAMenuExitState>(task);
}

void SceneAMenuExitState(uint32_t task) {
  // Holds until the longest closing animation has run, since the label pairs are killed next.
  if (!SceneACountReadZero(task)) return;
  for (int32_t slot = kSceneAFirstLabelSlot; slot < kSceneAFirstLabelSlot + 4; ++slot) SceneAKillSlot(slot);
  SceneAMainWork& main = SceneAMain(task);
  if (main.path == 0) {
    SceneAKillSlot(kSceneAPanelSlot);
    main.counter = ss::kIntroReturnFrames;
    // The quad keeps running with -1 for the 30 frames until the return state kills it.
    if (main.partner != 0) rex::Store<int32_t>(main.partner + kSceneAQuadCounterWord, -1);
    SceneASwitchTo<&SceneAIntroReturnState>(task);
    return;
  }
  int32_t longest = 0;
  uint32_t k = 0;
  for (const SceneAClosing& closing : kSceneAClosings) {
    // Priorities run from 0x8600 to 0x8603 in table order. A pair that could not be made leaves 0
    // in its slot and adds no waiting time.
    const uint32_t anim = SceneAElementCreate(ss::kMenuSet, closing.image, ss::kMenuDrawPriority + k++, 0, 0, 0);
    gSceneAWork->tasks[closing.slot] = anim;
    longest = std::max(longest, SceneAElementLength(anim));
  }
  main.counter = longest;
  SceneASwitchTo<&SceneAStartConfirmState>(task);
}

REX_FUNC(SceneAMenuState);
REX_FUNC(SceneADialogWaitState);
REX_FUNC(SceneAMenuExitState);
