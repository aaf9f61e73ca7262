/*
 * Drives the menu hub as a task whose update function is its current state: a state does one frame
 * of work and, when finished, stores the next function in the task record. A normal opening runs
 * Setup, Opening, CursorIntro and Select; from Select a sideways press leads to Move and back, a
 * confirm to Launch, and leaving to the idle StubNoOp. HubSuspend ends this task for a sub-screen,
 * and HubResume later creates a new one that starts in HubStateReturn. The states hand the entry
 * and a frame countdown to each other in the task's work record.
 */
#include "game/frontend/hub/hub_states.h"

#include <algorithm>
#include <iterator>

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/hub_elements.h"
#include "game/frontend/hub/hub_frame.h"
#include "game/frontend/hub/hub_panel.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/model/draw/screen_quads.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/script/audio/constants.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/stage/control/effect_system.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr uint16_t kHubMoveBits = PadBtnRight | PadBtnLeft;

void HubSwitch(uint32_t task, uint32_t update) { rex::GuestPtr<TaskRecord>(task)->update = update; }

// The names the log gives the menu's entries, so that a log shows where the hub goes.
constexpr const char* kHubEntryNames[hub::kEntryCount] = {"catalogue", "loadout", "shop", "pages", "leave"};

rex::log::Logger& HubLog() { return rex::log::Get("frontend"); }

const char* HubEntryName(int32_t entry) {
  return entry >= 0 && entry < hub::kEntryCount ? kHubEntryNames[entry] : "no entry";
}

void HubLogSubScreenStart(int32_t entry) { HubLog().info("hub: {} starts", HubEntryName(entry)); }

// The menu takes input again (after its opening or a sub-screen's return).
void HubSelectFrom(uint32_t task, int32_t entry) {
  HubLog().info("hub: takes input on {}", HubEntryName(entry));
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&HubStateSelect>();
}

template <auto State>
void HubSwitchTo(uint32_t task) {
  HubSwitch(task, rex::GuestAddressOfFunction<State>());
}

void HubMusicStart() { HubStreamStart(0, hub::kMusicStream, kMusicVolumeSetting); }

// The entry a single left or right moves to, or -1 when the pad asks for no move.
int32_t HubMoveTarget(int32_t entry) {
  const PadRecord& pad = PadRecordOfPlayer(0);
  // The masked bits are compared as a whole below, so right and left together match neither test
  // and give no move.
  const uint16_t move = static_cast<uint16_t>((pad.repeat | pad.stick_repeat) & kHubMoveBits);
  if (move == PadBtnRight) return (entry + 1) % hub::kEntryCount;
  // Adding the count before stepping back keeps the value from going negative: with 5 entries,
  // left from 0 gives (0 + 5 - 1) % 5 = 4.
  if (move == PadBtnLeft) return (entry + hub::kEntryCount - 1) % hub::kEntryCount;
  return -1;
}

// The record index that kind 6 of the dialog prepares: the game state's user, 0 or 1.
int32_t HubRecordIndex() {
  // Any user other than 1 falls back to record 0, so the result is a valid index into
  // HubPlayerRecords.
  const int32_t user = gGameState->save_user;
  return user == 1 ? 1 : 0;
}

}  // namespace

void HubRecordsOpen() {
  *HubPlayerIndex = HubRecordIndex();
  // Has to follow the assignment of HubPlayerIndex, whose value is passed on to the dialog.
  ScreenCalls().DialogOpen(hub::kSetupDialogKind, 0u, 0u, HubPlayerIndex->Get(), 0u, 0u, 0u, 0u, 0u,
                           hub::kSetupDialogMessage);
  (*HubPlayerRecords)[0] = DialogRecordAddress(0);
  (*HubPlayerRecords)[1] = DialogRecordAddress(1);
  // The bit is ORed in so that the other flags already set in the dialog survive.
  gDialog->flags_a = gDialog->flags_a | hub::kRecordLoadedBit;
  gDialog->flags_b = gDialog->flags_b | hub::kRecordLoadedBit;
}

namespace {

void HubSubScreensLoad(int32_t entry) {
  switch (entry) {
    case hub::kEntryCatalogue:
      ScreenDLoad();
      break;
    case hub::kEntryLoadout:
      ScreenBLoad();
      break;
    case hub::kEntryShop:
      ScreenELoad();
      break;
    // kEntryPages takes this branch; kEntryLeave does not get here, since HubStateSelect handles
    // it before it loads anything.
    default:
      ScreenCLoad(0);
      break;
  }
}

}  // namespace

void HubMusicPlay() { HubMusicStart(); }

void HubStreamStart(int32_t channel, int32_t stream, uint32_t volume_setting) {
  SoundCalls().StreamPause(channel, 0);
  // Set before playback, so that the stream does not begin at the level the channel had before.
  SoundCalls().StreamSetVolume(channel, gGameState->settings.volumes[volume_setting].Get());
  SoundCalls().StreamPlay(channel, stream, 0);
}

void HubSuspend() {
  TaskKillGroup(hub::kGroupBits, hub::kHubClassBits, 0);
  // The killed tasks' addresses would be stale, so the table is emptied along with them.
  std::fill(std::begin(*HubTasks), std::end(*HubTasks), 0u);
}

void HubResume(int32_t entry) {
  HubLog().info("hub: back from a sub-screen on {}", HubEntryName(entry));
  const uint32_t task = TaskCreateNamed(rex::GuestAddressOfFunction<&HubStateReturn>(), 0, hub::kMainPriority,
                                        hub::kGroupBits, hub::kHubClassBits, hub::kMainName);
  (*HubTasks)[hub::kMainSlot] = task;
  HubLayoutCreate();
  HubCursorCreate();
  HubCursorSet(HubCursorChange::kRebuild, entry);
  HubPanelSet(-1, -1, hub::kPanelFadeSteps);
  HubDrawListCreate();
  *HubMusicRestart = 1;
  // Without a task there is no work record to take the entry and the countdown.
  if (task == 0) return;
  HubWorkOf(task).entry = entry;
  HubWorkOf(task).countdown = hub::kReturnFrames;
}

void HubCoverDraw(float progress) {
  // The alpha is 1 minus the square of the progress, so the old image fades slowly at first and
  // faster towards the end: 0.75 at progress 0.5, 0 at progress 1.
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f - progress * progress};
  DrawScreenCopy(colour.address());
}

void HubStateSetup(uint32_t task) {
  // Stays in this state and asks again next frame until HubFilesOver returns true.
  if (!HubFilesOver()) return;
  QVR1_STEP(EffectSystemShutdown);
  *HubTint = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  HubFilesTake();
  FlowSignal();
  SoundSilenceEverything();
  *HubMusicRestart = 0;
  // With first_visit at 0 the pages sub-screen starts at once and this task idles; the records,
  // layout and draw list below are then not set up here.
  if (gGameState->first_visit == 0) {
    HubLogSubScreenStart(hub::kEntryPages);
    ScreenCStart();
    HubSwitchTo<&StubNoOp>(task);
    return;
  }
  HubRecordsOpen();
  HubLayoutCreate();
  HubDrawListCreate();
  HubWorkOf(task).countdown = hub::kOpeningFrames;
  HubSwitchTo<&HubStateOpening>(task);
}

void HubStateOpening(uint32_t task) {
  HubWork& work = HubWorkOf(task);
  const int32_t c = work.countdown;
  // The countdown drops by one a frame, so each equality test holds for one frame only. It runs
  // from kOpeningFrames down to 1, and a step placed outside that range would not happen.
  if (c == hub::kOpeningUncoverAt) {
    ScreenCalls().TransitionStartUncover(hub::kTransitionType, 0u, 0u);
    HubMusicStart();
  }
  if (c == hub::kReleaseAt) {
    HubSubScreensRelease();
    ScreenCRelease();
    PanelWidgetEnd();
  }
  work.countdown = c - 1;
  if (c - 1 != 0) return;
  ScreenCalls().TransitionStartUncoverFull(hub::kTransitionType, 0u);
  work.entry = *HubStartEntry;
  HubCursorCreate();
  // HubCursorSet returns the length of the cursor animation in frames, which HubStateCursorIntro
  // then waits out.
  work.countdown = HubCursorSet(HubCursorChange::kAppear, work.entry);
  HubPanelSet(-1, hub::kPanelFirstImage, hub::kPanelFadeSteps);
  HubSwitchTo<&HubStateCursorIntro>(task);
}

void HubStateCursorIntro(uint32_t task) {
  HubWork& work = HubWorkOf(task);
  work.countdown = work.countdown - 1;
  // Testing for 0 or less lets an animation of length 0 end on the first frame, where the
  // countdown has already reached -1.
  if (work.countdown <= 0) HubSelectFrom(task, work.entry);
}

void HubStateSelect(uint32_t task) {
  HubWork& work = HubWorkOf(task);
  const uint16_t pressed = PadRecordOfPlayer(0).pressed;
  // Tested before the confirm button, so leaving wins when both are pressed in the same frame.
  if ((pressed & PadBtnTop) != 0) {
    MenuSoundPlay(hub::kSoundLeave);
    HubLeave(task);
    return;
  }
  if ((pressed & PadBtnBottom) != 0) {
    if (work.entry == hub::kEntryLeave) {
      MenuSoundPlay(hub::kSoundLeave);
      *HubStartEntry = 0;
      SceneRequest(hub::kLeaveScene, 0);
      FlowTransitionCover(hub::kTransitionType, 0u);
      // From here the task reads no more input while the cover runs and the requested scene is
      // pending.
      HubSwitchTo<&StubNoOp>(task);
      return;
    }
    HubSubScreensLoad(work.entry);
    MenuSoundPlay(hub::kSoundConfirm);
    // The animation's length becomes the wait in HubStateLaunch, which starts the sub-screen
    // loaded above.
    work.countdown = HubCursorSet(HubCursorChange::kConfirm, work.entry);
    HubPanelLeave();
    HubSwitchTo<&HubStateLaunch>(task);
    return;
  }
  const int32_t target = HubMoveTarget(work.entry);
  if (target < 0) return;
  work.entry = target;
  MenuSoundPlay(hub::kSoundMove);
  HubCursorSet(HubCursorChange::kMove, target);
  work.countdown = hub::kMoveFrames;
  HubPanelLeave();
  HubSwitchTo<&HubStateMove>(task);
}

void HubStateMove(uint32_t task) {
  HubWork& work = HubWorkOf(task);
  // A further press changes the entry but does not restart the countdown, so the move ends
  // kMoveFrames frames after it began, on the latest entry. The panel is shown once, at that
  // point, and not for the entries passed on the way.
  const int32_t target = HubMoveTarget(work.entry);
  if (target >= 0) {
    MenuSoundPlay(hub::kSoundMove);
    work.entry = target;
  }
  HubCursorPlace(work.entry);
  work.countdown = work.countdown - 1;
  if (work.countdown != 0) return;
  HubCursorSet(HubCursorChange::kSettle, work.entry);
  HubPanelShow(work.entry);
  HubSelectFrom(task, work.entry);
}

void HubStateLaunch(uint32_t task) {
  HubWork& work = HubWorkOf(task);
  work.countdown = work.countdown - 1;
  if (work.countdown > 0) return;
  HubLogSubScreenStart(work.entry);
  switch (work.entry) {
    case hub::kEntryCatalogue:
      ScreenDStart();
      break;
    case hub::kEntryLoadout:
      ScreenBStart();
      break;
    case hub::kEntryShop:
      ScreenEStart();
      break;
    case hub::kEntryPages:
      ScreenCStart();
      break;
    default:
      break;
  }
  // The task idles until HubSuspend ends it; it is not resumed, as HubResume creates a new one.
  HubSwitchTo<&StubNoOp>(task);
}

void HubStateReturn(uint32_t task) {
  HubWork& work = HubWorkOf(task);
  const int32_t c = work.countdown;
  // HubResume sets the countdown to kReturnFrames, so the releases happen on the first frame only,
  // whichever sub-screen came back.
  if (c == hub::kReturnFrames) {
    ScreenDRelease();
    ScreenBRelease();
    ScreenERelease();
    PanelWidgetEnd();
    ScreenCRelease();
  }
  work.countdown = c - 1;
  if (c - 1 != 0) return;
  // HubResume sets the flag, but only a return on the shop entry acts on it and clears it here.
  if (*HubMusicRestart != 0 && work.entry == hub::kEntryShop) {
    HubMusicStart();
    *HubMusicRestart = 0;
  }
  ScreenCalls().TransitionStartUncoverFull(hub::kTransitionType, 0u);
  HubCursorSet(HubCursorChange::kAppear, work.entry);
  HubPanelShow(work.entry);
  HubSelectFrom(task, work.entry);
}

// Resets HubStartEntry, which HubStateOpening reads to place the cursor, so the entry used on this
// visit is not carried over.
void HubLeave(uint32_t task) {
  MenuSoundPlay(hub::kSoundLeave);
  *HubStartEntry = 0;
  ScreenCalls().DialogClose();
  SceneRequest(hub::kLeaveScene, 0);
  FlowTransitionCover(hub::kTransitionType, 0u);
  HubSwitchTo<&StubNoOp>(task);
}

REX_FUNC(HubSuspend);
REX_FUNC(HubResume);
REX_FUNC(HubCoverDraw);
REX_FUNC(HubMusicPlay);
REX_FUNC(HubStateSetup);
REX_FUNC(HubStateOpening);
REX_FUNC(HubStateCursorIntro);
REX_FUNC(HubStateSelect);
REX_FUNC(HubStateMove);
REX_FUNC(HubStateLaunch);
REX_FUNC(HubStateReturn);
REX_FUNC(HubLeave);
