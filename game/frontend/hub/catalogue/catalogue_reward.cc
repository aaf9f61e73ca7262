/*
 * Runs a draw as a chain of task states, from the draw scene through the choice and the save to
 * the closing scene. A state returns early until its frames, files, input or dialog are ready,
 * then does its step and switches the task to the next state. The countdown, cursor and reward
 * count travel in the task's ScreenDWork, while the offered ids, loaded data and child tasks sit
 * in D's globals. Starting a scene replaces D's tasks, so nothing in the old work area carries
 * over. With no reward, or without a committed save, the chain leaves early for the catalogue.
 */
#include "game/frontend/hub/catalogue/catalogue_reward.h"

#include <algorithm>

#include "game/core/data/run_once.h"
#include "game/frontend/hub/catalogue/catalogue_browse.h"
#include "game/frontend/hub/catalogue/catalogue_draws.h"
#include "game/frontend/hub/catalogue/catalogue_helpers.h"
#include "game/frontend/hub/catalogue/catalogue_records.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/hub_save_flow.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kRewardStreamVolume = 2;  // the game state's volume of the stream channels other than 0
constexpr int32_t kRewardVoiceChannel = 1;
constexpr int32_t kRewardPause = 1;
constexpr int32_t kRewardResume = 0;
constexpr int32_t kRewardEveryChannel = -1;
constexpr uint16_t kRewardDirections = PadBtnUp | PadBtnDown;

// The draw ends without the closing scene: the screen is covered and, after
// 100 frames, the catalogue is rebuilt.
void RewardBackToCatalogue(uint32_t task) {
  ScreenCalls().TransitionStartCover(catalogue::kCoverReturn, 0u, 0u);
  ScreenDWorkOf(task).frames = catalogue::kCoverFrames;
  ScreenDTaskSwitchTo<&ScreenDStateReturn>(task);
}

rex::log::Logger& RewardLog() { return rex::log::Get("frontend"); }

// The clamp keeps the index inside the three-entry table. That the entry was really offered rests
// on ScreenDStateRewardChoose, which holds the cursor below the count.
int32_t RewardChosen(int32_t cursor) {
  return (*ScreenDRewardIds)[std::clamp<int32_t>(cursor, 0, catalogue::kRewards - 1)];
}

// Whether the outcome of the save dialog commits the copy: -1, 2 and 3 drop it.
bool RewardCommits(int32_t outcome) { return outcome != -1 && outcome != 2 && outcome != 3; }

// The row's place depends on the count as well as on k, so the list is laid out for the number
// offered. Package parameters step by 0x1000 from 0x26000, which gives 0x28000 for the third
// picture. A task that could not be created leaves 0 in its slot and its row without a picture.
void RewardPicturesShow(int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t task = ScreenDTaskCreateIn<&ScreenDLabelDraw>(catalogue::kRewardPriority, catalogue::kPictureName);
    (*ScreenDTasks)[catalogue::kTaskFirstReward + k] = task;
    if (task == 0) continue;
    ScreenDPictureWork& w = ScreenDPictureOf(task);
    const Vec4 at = ScreenDRewardRow(k, count);
    w.mode = kScreenDPicturePlain;
    w.flags = kScreenDPictureCentred;
    w.package = (*ScreenDContent)[catalogue::kContentFirstReward + k];
    w.package_param = catalogue::kRewardParamBase + static_cast<uint32_t>(k) * catalogue::kSetParamStep;
    w.image = 0;
    w.x = at.x;
    w.y = at.y;
    w.z = at.z;
  }
}

}  // namespace

int32_t ScreenDRewardPick(uint32_t record, int16_t ids[3]) {
  int16_t open[catalogue::kCandidates];
  int32_t n = 0;
  // Index 0 stands for skill 205 and index 22 for 227; scanning upwards leaves the open ids
  // ascending.
  for (int32_t j = 0; j < catalogue::kCandidates; ++j) {
    if (ScreenDCandidateOpen(record, j)) open[n++] = static_cast<int16_t>(catalogue::kFirstCandidate + j);
  }
  // Too few candidates for a random choice, so all of them are offered. Entries of `ids` from n on
  // stay as the caller set them.
  if (n <= catalogue::kRewards) {
    std::copy(open, open + n, ids);
    return n;
  }
  // Draws without repeats: a taken entry becomes -1 and is skipped, and r counts down over the
  // remaining ones. With 205, 207, 210, 215 and 220 open, r = 2 takes 210; if the next r is 2
  // again, now modulo 4, it passes 205 and 207, skips the gap and takes 215.
  int32_t left = n;
  for (int32_t k = 0; k < catalogue::kRewards; ++k) {
    uint32_t r = RandomBits(32) % static_cast<uint32_t>(left);
    for (int32_t i = 0; i < n; ++i) {
      if (open[i] < 0) continue;
      if (r-- == 0) {
        ids[k] = open[i];
        open[i] = -1;
        break;
      }
    }
    --left;
  }
  // The ids were stored in the order drawn, but the list has to be ascending.
  std::sort(ids, ids + catalogue::kRewards);
  return catalogue::kRewards;
}

void ScreenDStateDrawScript(uint32_t task) {
  if (!ScreenDFramesDone(task)) return;
  if (!ScreenDFileOver(catalogue::kSceneBankSlot)) return;
  SoundCalls().StreamStop(kRewardEveryChannel);
  // Takes over slots 9 to 14, the last being the bank that the script is started from.
  for (int32_t slot = catalogue::kFirstDrawSlot; slot <= catalogue::kSceneBankSlot; ++slot) ScreenDFileTake(slot);
  if (!ScreenDScriptRun(catalogue::kSceneBankSlot)) {
    MenuSoundPlay(catalogue::kSoundRefused);
    ScreenDRestore(task);
    return;
  }
  // The countdown is written to the new task, because its state starts by waiting on its own
  // frames; 0 means there is no task to write to.
  const uint32_t next = ScreenDTasksReplace(rex::GuestAddressOfFunction<&ScreenDStateRewardDraw>());
  PanelWidgetEnd();
  if (next != 0) ScreenDWorkOf(next).frames = catalogue::kSceneFrames;
}

void ScreenDStateRewardDraw(uint32_t task) {
  if (!ScreenDFramesOver(task)) return;
  ScreenDWork& w = ScreenDWorkOf(task);
  const uint32_t record = HubActiveRecord();
  int16_t ids[catalogue::kRewards] = {};
  // Without an active record the count is 0: no pictures are requested, and ScreenDStateRewardShow
  // later goes back to the catalogue.
  w.count = record == 0 ? 0 : ScreenDRewardPick(record, ids);
  for (int32_t k = 0; k < w.count; ++k) (*ScreenDRewardIds)[k] = ids[k];
  w.cursor = 0;
  // Slots 9 to 11 are used twice, so the draw scene's data is dropped before other files are
  // requested into them.
  for (int32_t k = 0; k < catalogue::kSceneReleaseSlots; ++k) ScreenDDataDrop(catalogue::kFirstDrawSlot + k);
  for (int32_t k = 0; k < w.count; ++k) {
    // The picture's file id follows from the skill id: skill 205 loads file 2250 and skill 227
    // file 2272.
    ScreenDFileRequest(catalogue::kFirstRewardSlot + k, catalogue::kSkillPictureBase + (*ScreenDRewardIds)[k]);
  }
  for (int32_t k = 0; k < catalogue::kSceneReleaseSlots; ++k) {
    ScreenDFileRequest(catalogue::kFirstDrawSlot + k, catalogue::kRewardSceneFileIds[k]);
  }
  for (int32_t k = 0; k < static_cast<int32_t>(std::size(catalogue::kClosingFileIds)); ++k) {
    ScreenDFileRequest(catalogue::kFirstClosingSlot + k, catalogue::kClosingFileIds[k]);
  }
  w.frames = catalogue::kRewardFrames;
  ScreenDTaskSwitchTo<&ScreenDStateRewardLoad>(task);
}

void ScreenDStateRewardLoad(uint32_t task) {
  if (!ScreenDFramesDone(task)) return;
  // Slot 16 is the last one ScreenDStateRewardDraw requests, and this single check stands for all
  // its requests. A file added there belongs before it.
  if (!ScreenDFileOver(catalogue::kClosingBankSlot)) return;
  for (int32_t k = 0; k < catalogue::kSceneReleaseSlots; ++k) ScreenDFileTake(catalogue::kFirstDrawSlot + k);
  for (int32_t slot = catalogue::kFirstClosingSlot; slot <= catalogue::kClosingBankSlot; ++slot) ScreenDFileTake(slot);
  ScreenDWork& w = ScreenDWorkOf(task);
  for (int32_t k = 0; k < w.count; ++k) {
    // The handle is stored even when it is 0, which replaces whatever an earlier draw left in that
    // role.
    const uint32_t data = ScreenDFileTake(catalogue::kFirstRewardSlot + k);
    (*ScreenDContent)[catalogue::kContentFirstReward + k] = data;
    if (data != 0) RunOnce(data);
  }
  const uint32_t banner = ScreenDSpritePair(0, catalogue::kBannerIntro, catalogue::kSpritePriority,
                                            catalogue::kAnimPriority, -1, catalogue::kBannerIntro + 1);
  (*ScreenDTasks)[catalogue::kTaskDrawEntry] = banner;
  // Waits out the banner's intro before the rewards appear, with at least one frame even if the
  // animator reports none.
  w.frames = std::max(ScreenDAnimFrames(banner), 1);
  ScreenDTaskCreateIn<&ScreenDFrameSetup>(catalogue::kFramePriority, catalogue::kFrameName);
  ScreenDTaskCreateIn<&ScreenDFadeTask>(catalogue::kFadePriority, catalogue::kFrameName);
  ScreenDTaskCreateIn<&DrawListDrawTask>(catalogue::kDrawListPriority, catalogue::kFrameName);
  ScreenDTaskSwitchTo<&ScreenDStateRewardShow>(task);
}

void ScreenDStateRewardShow(uint32_t task) {
  if (!ScreenDFramesOver(task)) return;
  const int32_t count = ScreenDWorkOf(task).count;
  if (count <= 0) {
    RewardBackToCatalogue(task);
    return;
  }
  RewardPicturesShow(count);
  const uint32_t cursor =
      ScreenDTaskCreateIn<&ScreenDRewardCursorTask>(catalogue::kRewardPriority, catalogue::kCursorName);
  (*ScreenDTasks)[catalogue::kTaskPrompt] = cursor;
  // The cursor task has a ScreenDWork of its own, so it gets copies of the position and the count.
  // If it could not be created, the choice still works, only without the bar.
  if (cursor != 0) {
    ScreenDWorkOf(cursor).cursor = 0;
    ScreenDWorkOf(cursor).count = count;
  }
  SoundCalls().StreamPause(kRewardVoiceChannel, kRewardPause);
  SoundCalls().StreamPlay(kRewardVoiceChannel, catalogue::kRewardVoice, 0);
  for (int32_t k = 0; k < count; ++k) RewardLog().info("catalogue: offers skill {}", (*ScreenDRewardIds)[k]);
  RewardLog().info("catalogue: up and down choose among the skills offered; A takes one");
  ScreenDTaskSwitchTo<&ScreenDStateRewardChoose>(task);
}

void ScreenDStateRewardChoose(uint32_t task) {
  const PadRecord& pad = PadRecordOfPlayer(0);
  ScreenDWork& w = ScreenDWorkOf(task);
  // Confirming is tested first, so a direction pressed in the same frame does not move the cursor
  // any more.
  if ((pad.pressed & PadBtnBottom) != 0) {
    MenuSoundPlay(catalogue::kSoundConfirm);
    RewardLog().info("catalogue: takes skill {}", RewardChosen(w.cursor));
    w.frames = catalogue::kConfirmFrames;
    ScreenDTaskSwitchTo<&ScreenDStateRewardConfirm>(task);
    return;
  }
  // Buttons and stick are merged before the comparison, so up and down together match neither
  // branch. The cursor stops at both ends instead of wrapping, and a move that changes nothing
  // makes no sound.
  const uint16_t d = (pad.repeat | pad.stick_repeat) & kRewardDirections;
  int32_t cursor = w.cursor;
  if (d == PadBtnUp && cursor > 0) {
    --cursor;
  } else if (d == PadBtnDown && cursor < w.count - 1) {
    ++cursor;
  } else {
    return;
  }
  w.cursor = cursor;
  MenuSoundPlay(catalogue::kSoundMove);
  // The task's own cursor decides the choice; the bar's copy has to follow it to mark the same
  // row.
  const uint32_t bar = (*ScreenDTasks)[catalogue::kTaskPrompt];
  if (bar != 0) ScreenDWorkOf(bar).cursor = cursor;
}

void ScreenDStateRewardConfirm(uint32_t task) {
  if (!ScreenDFramesOver(task)) return;
  // Counterpart of the pause in ScreenDStateRewardShow; the channel also takes its volume from the
  // settings again.
  SoundCalls().StreamPause(kRewardVoiceChannel, kRewardResume);
  SoundCalls().StreamSetVolume(kRewardVoiceChannel, gGameState->settings.volumes[kRewardStreamVolume].Get());
  ScreenDWorkOf(task).frames = catalogue::kWriteFrames;
  ScreenDTaskSwitchTo<&ScreenDStateRecordWrite>(task);
}

void ScreenDStateRecordWrite(uint32_t task) {
  if (!ScreenDFramesOver(task)) return;
  const int32_t chosen = RewardChosen(ScreenDWorkOf(task).cursor);
  // Puts one of the chosen skill in stock and uses up the draw entry and the six required skills,
  // 228 to 234. Candidates end at 227, so the clearing cannot remove the reward just given. The id
  // is captured by value and does not depend on this function's locals.
  const auto edit = [chosen](uint32_t block) {
    if (chosen >= 0 && chosen < kOwnedSkillIds) ScreenDStock(block, chosen) = 1;
    for (int32_t id = catalogue::kDrawEntrySkill; id <= catalogue::kLastRequiredSkill; ++id)
      ScreenDStock(block, id) = 0;
  };
  const HubSaveRequest request{ScreenDPoolBlock.address(),
                               HubActiveRecord(),
                               ScreenDSaveDescriptor.address(),
                               (*ScreenDContent)[catalogue::kContentDialog],
                               (*ScreenDContent)[catalogue::kContentDialogSheet],
                               HubPlayerIndex->Get(),
                               catalogue::kSaveMessage,
                               "catalogue",
                               catalogue::kSaveLine,
                               edit};
  // If the save flow does not open, there is no result to poll, so the state for it is skipped.
  if (!HubSaveOpen(request)) {
    RewardBackToCatalogue(task);
    return;
  }
  ScreenDTaskSwitchTo<&ScreenDStateSaveResult>(task);
}

void ScreenDStateSaveResult(uint32_t task) {
  // Read before the poll, so that the test further down uses the outcome as it stood before
  // HubSavePoll did its work.
  const int32_t outcome = gDialog->outcome;
  const HubSaveEnd end = HubSavePoll(ScreenDPoolBlock.address(), HubActiveRecord(), &RewardCommits);
  if (end == HubSaveEnd::kRunning) return;
  if (end == HubSaveEnd::kCommitted) {
    RewardLog().info("catalogue: skill {} is drawn and saved", RewardChosen(ScreenDWorkOf(task).cursor));
  } else {
    RewardLog().info("catalogue: the drawn skill is not saved");
  }
  // Stricter than RewardCommits: an outcome of 0 may commit the copy, but only outcome 1 together
  // with a commit leads to the closing scene.
  if (outcome != catalogue::kSaveCommit || end != HubSaveEnd::kCommitted) {
    RewardBackToCatalogue(task);
    return;
  }
  ScreenCalls().TransitionStartCover(catalogue::kCoverReturn, 0u, 0u);
  ScreenDWorkOf(task).frames = catalogue::kCoverFrames;
  ScreenDTaskSwitchTo<&ScreenDStateScriptStart>(task);
}

void ScreenDStateScriptStart(uint32_t task) {
  if (!ScreenDFramesOver(task)) return;
  // The draw scene's script is stopped before the closing one starts from slot 16, whose file
  // ScreenDStateRewardLoad already took over.
  ScreenDScriptStop();
  if (!ScreenDScriptRun(catalogue::kClosingBankSlot)) {
    ScreenDRestore(task);
    return;
  }
  ScreenDTasksReplace(rex::GuestAddressOfFunction<&ScreenDStateReturnAfterScene>());
}

// All nine states of the chain are registered here, while the helpers in the unnamed namespace are
// not.
REX_FUNC(ScreenDStateDrawScript);
REX_FUNC(ScreenDStateRewardDraw);
REX_FUNC(ScreenDStateRewardLoad);
REX_FUNC(ScreenDStateRewardShow);
REX_FUNC(ScreenDStateRewardChoose);
REX_FUNC(ScreenDStateRewardConfirm);
REX_FUNC(ScreenDStateRecordWrite);
REX_FUNC(ScreenDStateSaveResult);
REX_FUNC(ScreenDStateScriptStart);
