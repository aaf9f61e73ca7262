// The awards: the points pop-up counts the player's total up to its new
// value, the announcer speaks, the save dialog is offered and the screen
// leaves through a cover; the ceremony's award also checks the size's unlock.
#include <cstddef>

#include "game/core/steps/step_watch.h"
#include "game/frontend/tournament/bracket_exits.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/tournament/points_popup.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow_screen/unlock_check.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

namespace tn = tournament;

bool BracketSkipPressed() { return (BracketPad().pressed & tn::kSkipButtons) != 0; }

// Adds the award of the screen's size to the point total, held at 999,999,
// and lets the pop-up count up to it once its panel is ready.
bool BracketAddPoints(const int32_t (&award)[3]) {
  if (PointsPopupPanelState() != kSpriteSwitched) return false;
  rex::be<int32_t>& points = gGameState->params_saved.points;
  const uint32_t total = static_cast<uint32_t>(points.Get()) + static_cast<uint32_t>(award[BracketSize()]);
  points = static_cast<int32_t>(total > tn::kPointsCap ? tn::kPointsCap : total);
  PointsPopupSetTarget(-1, 1);
  return true;
}

// True once the pop-up shows the total; a skip shows it at once with sound 15.
// `tick` (path B's frame counter) gets sound 14 on every tenth frame counted.
bool BracketCountOver(rex::be<int32_t>* tick) {
  if (PointsPopupShownValue() == gGameState->params_saved.points) return true;
  if (BracketSkipPressed()) {
    PointsPopupSetTarget(-1, 0);
    BracketSound(tn::kSoundCountSkip);
    return true;
  }
  if (tick != nullptr) {
    *tick = *tick + 1;
    if (*tick % tn::kCountTickFrames == 0) BracketSound(tn::kSoundCountTick);
  }
  return false;
}

// Offers the save dialog over the two dialog files once both are in; false
// while one still loads. `opened` is whether the dialog is up; without it the
// flow flag is set again and the screen leaves.
bool BracketOpenSaveDialog(uint32_t task, bool* opened) {
  BracketDialogFiles& files = *gBracketDialogFiles;
  if (FileWordLoading(files.dialog_request) || FileWordLoading(files.text_request)) return false;
  if (files.dialog_request != 0)
    BracketTakeFile(files.dialog_request, files.dialog_data, false, tn::kDialogFile, kBracketOwner);
  if (files.text_request != 0)
    BracketTakeFile(files.text_request, files.text_data, false, tn::kDialogTextFile, kBracketOwner);
  FlowFlagClear();
  int32_t r = 0;
  if (files.dialog_data != 0 && files.text_data != 0) {
    r = ScreenCalls().DialogOpen(tn::kSaveDialogKind, files.dialog_data.Get(), files.text_data.Get(), 0, 0u, 0u, 0u, 0u,
                                 gGameState.address() + static_cast<uint32_t>(offsetof(GameState, identity)),
                                 tn::kSaveDialogQuestion);
  } else {
    rex::log::Get("frontend").error("bracket screen: the save dialog's files did not come; no dialog is offered");
  }
  *opened = r > 0;
  if (!*opened) {
    FlowFlagSet();
    BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateLeave>());
  }
  return true;
}

// True once the dialog has answered; it is then closed with the flow flag set again.
bool BracketDialogOver() {
  if (DialogOutcome() == 0) return false;
  FlowFlagSet();
  ScreenCalls().DialogClose();
  return true;
}

}  // namespace

void AwardStateOpenPopupA(uint32_t task) {
  if (PointsPopupLoadCheck() == 0) return;
  BracketStartPopup();
  BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateAddPointsA>());
}

void AwardStateAddPointsA(uint32_t task) {
  if (BracketAddPoints(tn::kAwardPointsA)) BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateCountA>());
}

void AwardStateAddPointsB(uint32_t task) {
  if (!BracketAddPoints(tn::kAwardPointsB)) return;
  BracketWord(task, 0) = 0;
  BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateCountB>());
}

void AwardStateCountA(uint32_t task) {
  if (!BracketCountOver(nullptr)) return;
  BracketVoice(tn::kOutLine);
  BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateUnlockCheck>());
}

void AwardStateCountB(uint32_t task) {
  if (!BracketCountOver(&BracketWord(task, 0))) return;
  BracketVoice(tn::kOutLine);
  BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateWaitVoice>());
}

void AwardStateWaitVoice(uint32_t task) {
  if (!BracketVoicesDone(gBracketWork->voice_queue) && !BracketSkipPressed()) return;
  BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateSaveDialogB>());
}

void AwardStateUnlockCheck(uint32_t task) {
  if (!BracketVoicesDone(gBracketWork->voice_queue) && !BracketSkipPressed()) return;
  const int32_t unlock = tn::kAwardUnlock[BracketSize()];
  if (unlock >= 0 && gGameState->params_saved.fighters[unlock] == 0) {
    BracketDialogFiles& files = *gBracketDialogFiles;
    FileWordDrop(files.dialog_request, kBracketOwner);
    FileWordDrop(files.text_request, kBracketOwner);
    BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateLeaveScene18>());
    return;
  }
  BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateSaveDialogA>());
  if (unlock >= 0) QVR1_STEP(FlowCheckUnlockSet, unlock, gSceneParams.address() + offsetof(SceneParams, fighters));
}

void AwardStateSaveDialogA(uint32_t task) {
  bool opened = false;
  if (!BracketOpenSaveDialog(task, &opened) || !opened) return;
  BracketFloatWord(task, 0) = 1.0f;
  BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateDialogFade>());
}

void AwardStateSaveDialogB(uint32_t task) {
  bool opened = false;
  if (BracketOpenSaveDialog(task, &opened) && opened)
    BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateDialogWait>());
}

void AwardStateDialogFade(uint32_t task) {
  rex::be<float>& level = BracketFloatWord(task, 0);
  const float next = level - tn::kDialogMusicFadeStep;
  level = next > 0.0f ? next : 0.0f;
  SoundCalls().StreamSetVolume(0, gGameState->settings.volumes[0].Get() * level.Get());
  if (BracketDialogOver()) BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateLeave>());
}

void AwardStateDialogWait(uint32_t task) {
  if (BracketDialogOver()) BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateLeave>());
}

void AwardStateLeave(uint32_t task) {
  BracketWord(task, 0) = tn::kLeavingFrames;
  SceneRequest(tn::kFlowScene, 0);
  FlowTransitionCover(tn::kCoverType, 0u);
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketStateLeaving>());
}

void BracketStartPopup() {
  PointsPopupPrepare(tn::kPopupGroupArgument, 0u, 0u);
  PointsPopupStart(tn::kPopupPriority, -1, 0.0f, 0.0f);
  PointsPopupSetTarget(-1, 0);
}

REX_FUNC(AwardStateOpenPopupA);
REX_FUNC(AwardStateAddPointsA);
REX_FUNC(AwardStateAddPointsB);
REX_FUNC(AwardStateCountA);
REX_FUNC(AwardStateCountB);
REX_FUNC(AwardStateWaitVoice);
REX_FUNC(AwardStateUnlockCheck);
REX_FUNC(AwardStateSaveDialogA);
REX_FUNC(AwardStateSaveDialogB);
REX_FUNC(AwardStateDialogFade);
REX_FUNC(AwardStateDialogWait);
REX_FUNC(AwardStateLeave);
