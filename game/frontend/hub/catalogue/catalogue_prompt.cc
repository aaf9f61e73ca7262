/*
 * Runs the yes/no prompt of the draw entry as a chain of states on the screen task.
 * ScreenDPromptEnter starts the intro, PromptOpen waits for it and shows the prompt, Prompt reads
 * the pad, and PromptClose waits for the closing animation, then goes back to browsing or on to
 * the draw script. Between these states the work area carries the frames left to wait and the
 * cursor, which also holds the final answer. The sprites are kept in ScreenDTasks, and each entry
 * is cleared once its pair has ended.
 */
#include "game/frontend/hub/catalogue/catalogue_prompt.h"

#include "game/frontend/hub/catalogue/catalogue_browse.h"
#include "game/frontend/hub/catalogue/catalogue_draws.h"
#include "game/frontend/hub/catalogue/catalogue_helpers.h"
#include "game/frontend/hub/catalogue/catalogue_records.h"
#include "game/frontend/hub/catalogue/catalogue_reward.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/services/input/pads.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// These values are also image offsets from kPromptYesImage and are toggled with ^ 1, so they must
// stay 0 and 1.
constexpr int32_t kPromptYes = 0;
constexpr int32_t kPromptNo = 1;
constexpr uint16_t kPromptDirections = PadBtnUp | PadBtnDown;

const char* PromptAnswerName(int32_t cursor) { return cursor == kPromptYes ? "yes" : "no"; }

rex::log::Logger& PromptLog() { return rex::log::Get("frontend"); }

// The prompt answered: its sprite ends, the draw entry plays its outro, and
// yes requests the draw scene's files and shows the markers.
void PromptAnswer(uint32_t task, bool yes) {
  ScreenDWork& w = ScreenDWorkOf(task);
  ScreenDSpritePairEnd((*ScreenDTasks)[catalogue::kTaskPrompt]);
  (*ScreenDTasks)[catalogue::kTaskPrompt] = 0u;
  const uint32_t entry = (*ScreenDTasks)[catalogue::kTaskDrawEntry];
  // The entry's pair stays alive to play the outro and is ended in ScreenDStatePromptClose, after
  // the wait.
  ScreenDSpritePairSet(entry, catalogue::kDrawEntryOutro, 0);
  if (yes) {
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(catalogue::kSceneFileIds)); ++k) {
      // The order of kSceneFileIds fixes the slots: id k goes to kFirstDrawSlot + k.
      ScreenDFileRequest(catalogue::kFirstDrawSlot + k, catalogue::kSceneFileIds[k]);
    }
    PanelWidgetIdle();
    // On yes the wait lasts as long as the marker animation, on no as long as the entry's outro.
    w.frames = ScreenDMarkersCreate();
  } else {
    PanelWidgetItemRefresh();
    // The prompt put a fixed image in the picture's place, so the selected skill's picture is
    // requested again.
    ScreenDFileRequest(catalogue::kPictureSlot, catalogue::kSkillPictureBase + *ScreenDSelection);
    w.frames = ScreenDAnimFrames(entry);
    // A cancel can come while the cursor is on yes. PromptClose looks at the cursor alone, so it
    // must be set to no here or the draw would go ahead.
    w.cursor = kPromptNo;
  }
  // ScreenDFramesOver counts down before it tests for 0, so a length of 0, as from a missing
  // sprite, must become 1 or the prompt would not close.
  if (w.frames <= 0) w.frames = 1;
  ScreenDTaskSwitchTo<&ScreenDStatePromptClose>(task);
}

}  // namespace

void ScreenDPromptEnter(uint32_t task) {
  ScreenDPictureFixed(catalogue::kPromptPictureImage);
  const uint32_t entry = ScreenDSpritePair(0, catalogue::kDrawEntryIntro, catalogue::kSpritePriority,
                                           catalogue::kAnimPriority, -1, catalogue::kDrawEntryIntro + 1);
  (*ScreenDTasks)[catalogue::kTaskDrawEntry] = entry;
  ScreenDWork& w = ScreenDWorkOf(task);
  w.frames = ScreenDAnimFrames(entry);
  if (w.frames <= 0) w.frames = 1;
  // Mode 1 holds while the prompt is up; the no path of ScreenDStatePromptClose sets mode 0 again,
  // and the list then takes input.
  PanelWidgetModeSet(1);
  PanelWidgetItemSet();
  ScreenDTaskSwitchTo<&ScreenDStatePromptOpen>(task);
}

void ScreenDStatePromptOpen(uint32_t task) {
  if (!ScreenDFramesOver(task)) return;
  (*ScreenDTasks)[catalogue::kTaskPrompt] = ScreenDSpritePair(
      0, catalogue::kPromptYesImage + kPromptNo, catalogue::kSpritePriority, catalogue::kAnimPriority, 1, 0);
  // Must match the image just shown, kPromptYesImage + kPromptNo, or the first move would show the
  // wrong answer.
  ScreenDWorkOf(task).cursor = kPromptNo;
  PromptLog().info("catalogue: asks whether to draw a new skill, on no");
  ScreenDTaskSwitchTo<&ScreenDStatePrompt>(task);
}

void ScreenDStatePrompt(uint32_t task) {
  const PadRecord& pad = PadRecordOfPlayer(0);
  ScreenDWork& w = ScreenDWorkOf(task);
  const bool a = (pad.pressed & PadBtnBottom) != 0;
  // If both buttons are pressed in one frame, confirm wins, because a is tested first.
  if (a || (pad.pressed & PadBtnTop) != 0) {
    MenuSoundPlay(a ? catalogue::kSoundConfirm : catalogue::kSoundCancel);
    if (a) {
      PromptLog().info("catalogue: the draw is answered {}", PromptAnswerName(w.cursor));
    } else {
      PromptLog().info("catalogue: the draw is cancelled");
    }
    PromptAnswer(task, a && w.cursor == kPromptYes);
    return;
  }
  const uint16_t d = (pad.repeat | pad.stick_repeat) & kPromptDirections;
  // Up and down held together match neither value and are ignored. With two answers either
  // direction simply swaps them, so the cursor wraps.
  if (d != PadBtnUp && d != PadBtnDown) return;
  w.cursor = w.cursor ^ 1;
  ScreenDSpritePairSet((*ScreenDTasks)[catalogue::kTaskPrompt], catalogue::kPromptYesImage + w.cursor, 1);
  MenuSoundPlay(catalogue::kSoundMove);
  PromptLog().info("catalogue: the draw prompt's cursor is on {}", PromptAnswerName(w.cursor));
}

void ScreenDStatePromptClose(uint32_t task) {
  if (!ScreenDFramesOver(task)) return;
  ScreenDSpritePairEnd((*ScreenDTasks)[catalogue::kTaskDrawEntry]);
  (*ScreenDTasks)[catalogue::kTaskDrawEntry] = 0u;
  if (ScreenDWorkOf(task).cursor != kPromptYes) {
    PanelWidgetModeSet(0);
    PromptLog().info("catalogue: the draw prompt closes; the list takes input again");
    ScreenDTaskSwitchTo<&ScreenDStateBrowse>(task);
    return;
  }
  ScreenCalls().TransitionStartCover(catalogue::kCoverDraw, 0u, 0u);
  // The frame count is set before the switch because the work area is what the next state
  // receives; the cover has already been started.
  ScreenDWorkOf(task).frames = catalogue::kCoverFrames;
  ScreenDTaskSwitchTo<&ScreenDStateDrawScript>(task);
}

REX_FUNC(ScreenDStatePromptOpen);
REX_FUNC(ScreenDStatePrompt);
REX_FUNC(ScreenDStatePromptClose);
