/*
 * Runs the screen as one task whose update function each state replaces with the next. The waits
 * share one countdown word in the task, so a state sets it for its successor before switching. In
 * gScreenPTasks, slot 1 holds the first sprite's animation, slot 2 the model's fade and slot 3 the
 * second sprite's animation. A sprite, model or card that could not be made is passed over, and
 * the sequence still goes on to the player's input. The skill is counted before its card is made,
 * because the card is told whether this is the first time.
 */
#include "game/frontend/screen_p/screen_p_states.h"

#include <algorithm>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/math/guest_float.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_p/screen_p.h"
#include "game/frontend/screen_p/screen_p_display.h"
#include "game/frontend/widgets/skill_card.h"
#include "game/frontend/widgets/skill_card_parts.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/instance/model_instance.h"
#include "game/platform/startup/system_entry.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/view/screen_fade.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/unlock_check.h"
#include "game/services/input/pads.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kScreenPCounterWord = 56;
constexpr int32_t kScreenPSetupFrames = 40;
constexpr int32_t kScreenPUncoverFrames = 50;
// ScreenPStateSetup stores 50: the first frame sees 50 and counts down to 49, the second sees 49
// and starts the uncovering.
constexpr int32_t kScreenPUncoverStartsAt = kScreenPUncoverFrames - 1;  // the state's second frame
constexpr int32_t kScreenPCardWaitFrames = 30;
constexpr int32_t kScreenPFirstSprite = 0;
constexpr int32_t kScreenPLeaveSprite = 2;
constexpr int32_t kScreenPSecondSprite = 3;
constexpr uint32_t kScreenPMusicStream = 1186;
constexpr int32_t kScreenPShowSound = 1;
constexpr int32_t kScreenPCardSound = 8;
constexpr int32_t kScreenPNextScene = 5;
constexpr int32_t kScreenPDialogKind = 4;
constexpr int32_t kScreenPDialogQuestion = 34;
constexpr int32_t kScreenPCoverInMode1 = 10;
constexpr int32_t kScreenPCoverOtherwise = 3;
// Skills 235 to 256 unlock flags 0 to 21; skill 257 unlocks flag 24.
constexpr int32_t kScreenPFirstUnlockSkill = 235;
constexpr int32_t kScreenPLastRowUnlockSkill = 256;
constexpr int32_t kScreenPLastUnlockSkill = 257;
constexpr int32_t kScreenPLastUnlockFlag = 24;
// Floats of the game image, by address.
constexpr uint32_t kScreenPSpriteDepthOffset = 0x820007A8;
// The platform hook's arguments when the screen's files are in; it does nothing.
constexpr uint32_t kScreenPHookArgs[] = {3, 4, 1290, 1290, 0};

rex::log::Logger& ScreenPStatesLog() { return rex::log::Get("frontend"); }

rex::be<int32_t>& ScreenPCounter(uint32_t task) { return *rex::GuestPtr<rex::be<int32_t>>(task + kScreenPCounterWord); }

// One frame of a wait: true once it is over. A count that starts at 0 or below ends at once.
bool ScreenPCountDown(uint32_t task) {
  // A count of 40 gives true on the 40th call. A count of 0 becomes -1 and gives true on the
  // first, so a missing second sprite causes no wait.
  rex::be<int32_t>& counter = ScreenPCounter(task);
  counter = counter - 1;
  return counter <= 0;
}

template <auto State>
void ScreenPSwitchTo(uint32_t task) {
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<State>();
}

// False for kScreenPNoSkill (280) too, so it guards indexing into both the skill table and the
// count bytes.
bool ScreenPHasSkill() { return *gScreenPSkill >= 0 && *gScreenPSkill < kScreenPSkills; }

const SkillRecord& ScreenPSkillRecord() { return rex::GuestPtr<SkillRecord>(*gSkillTable)[*gScreenPSkill]; }

// The copy of the progress data the screen counts in: the working copy in game mode 1, the saved one otherwise.
SceneParams& ScreenPProgress() { return gGameState->game_mode == 1 ? *gSceneParams : gGameState->params_saved; }

// The unlock flag a skill or argument stands for, -1 for none.
int32_t ScreenPUnlockFlagOf(int32_t skill) {
  // Skill 235 gives flag 0, 240 gives 5 and 256 gives 21. Skill 257 needs its own case, as the
  // subtraction would give 22 instead of 24.
  if (skill >= kScreenPFirstUnlockSkill && skill <= kScreenPLastRowUnlockSkill) return skill - kScreenPFirstUnlockSkill;
  if (skill == kScreenPLastUnlockSkill) return kScreenPLastUnlockFlag;
  return -1;
}

// Prepares a taken-over file; one whose preparation is refused holds offsets,
// not addresses, so it is freed (logged) and nothing uses it.
void ScreenPPrepare(rex::be<uint32_t>& data) {
  if (data == 0) return;
  RunOnce(data);
  if (PreparedBlockKnown(data)) return;
  ScreenPStatesLog().error("screen P: a file of the screen was not prepared; the screen goes on without it");
  // The word is cleared along with the free, so the freed address is not handed on to the model,
  // the card or the dialog.
  PoolFree(data);
  data = 0u;
}

// The larger of sprite 3's frame and part counts times the image's time factor, truncated as the game converts it.
int32_t ScreenPSecondSpriteFrames() {
  const uint32_t entry = ScreenPSpriteEntry(kScreenPSecondSprite);
  if (entry == 0) return 0;
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
  // With periods of 30 and 45 and a factor of 2.0, for example, the wait is 45 * 2.0 = 90 frames.
  const float length = std::max(static_cast<float>(e.frame_period.Get()), static_cast<float>(e.part_period.Get()));
  return qvr1::gf::ToInt32Saturating(length * rex::Load<float>(kScreenPSecondSpriteTime));
}

// The card reads its sprite sheet as it finds it: it gets the screen's sheet
// only when this run relocated it and it holds the highest image a card shows.
bool ScreenPCardSheetUsable() {
  if (SpriteSheetImageEntryOf((*gScreenPSheets)[0], kSkillCardEffectClose) != 0) return true;
  ScreenPStatesLog().error("screen P: the card's sprite sheet lacks the card's images; no card is shown");
  return false;
}

bool ScreenPCardShown() { return gSkillCard->tasks[0] != 0; }

void ScreenPPlaySound(int32_t sound) {
  SoundCommandSetBankVolume(0, gGameState->settings.volumes[1].Get());
  SoundCommandPlay(0, 0, sound, 0);
}

// The sprite handle goes in unchecked because ScreenPSpriteShow ignores 0. The switch to the idle
// function makes this happen once: the calling state is not run again.
void ScreenPLeave(uint32_t task) {
  if (ScreenPCardShown()) SkillCardHide();
  ScreenPSpriteShow((*gScreenPTasks)[1], kScreenPLeaveSprite);
  const bool mode_1 = gGameState->game_mode == 1;
  FlowTransitionCover(mode_1 ? kScreenPCoverInMode1 : kScreenPCoverOtherwise, 0u);
  ScreenPSwitchTo<&StubNoOp>(task);
}

}  // namespace

void ScreenPStateLoad(uint32_t task) {
  // The loader serves requests in order, so the last two come in last; none may still be loading.
  for (const rex::be<uint32_t>& request : *gScreenPRequests) {
    if (FileWordLoading(request)) return;
  }
  // Entry i receives the data of gScreenPRequests[i], so this list must keep the load's request
  // order. File 369, at index 4, goes to the model data, between gScreenPData[1] and [2].
  rex::be<uint32_t>* const destinations[kScreenPRequests] = {
      &(*gScreenPSheets)[0], &(*gScreenPData)[0], &(*gScreenPSheets)[1], &(*gScreenPData)[1], &*gScreenPModelData,
      &(*gScreenPData)[2],   &(*gScreenPData)[3], &(*gScreenPData)[4],   &(*gScreenPData)[5]};
  for (int32_t i = 0; i < kScreenPRequests; ++i)
    *destinations[i] = FileWordTakeData((*gScreenPRequests)[i], "screen P");
  for (rex::be<uint32_t>& data : *gScreenPData) ScreenPPrepare(data);
  for (const rex::be<uint32_t>& sheet : *gScreenPSheets) {
    if (sheet != 0) SpriteSheetRelocate(sheet);
  }
  ScreenPPrepare(*gScreenPModelData);
  // Tested after the preparation, which clears the word of a refused file, so no selection is made
  // from unprepared data.
  if (*gScreenPModelData != 0) {
    *gScreenPModelHandle = SwitchSelectionCreate(*gScreenPModelData, 0);
    if (*gScreenPModelHandle == 0) ScreenPStatesLog().error("screen P: the model could not be set up; it is not drawn");
  }
  FlowSignal();
  // Comes before the setup wait, so it does not cut off the stream that ScreenPStateSetup starts
  // 40 frames later.
  SoundSilenceEverything();
  const auto& a = kScreenPHookArgs;
  rex::GuestCall<uint32_t>(rex::GuestAddressOfFunction<&StubReturnZero>(), a[0], a[1], a[2], a[3], a[4]);
  ScreenPCounter(task) = kScreenPSetupFrames;
  ScreenPSwitchTo<&ScreenPStateSetup>(task);
}

void ScreenPStateSetup(uint32_t task) {
  if (!ScreenPCountDown(task)) return;
  *gScreenPDepthOffset = rex::Load<float>(kScreenPSpriteDepthOffset);
  SoundCalls().StreamPlay(0, kScreenPMusicStream, 0);
  SoundCalls().StreamPause(0, 0);
  SoundCalls().StreamSetVolume(0, gGameState->settings.volumes[0].Get());
  SceneParams& progress = ScreenPProgress();
  if (ScreenPHasSkill()) {
    uint8_t& count = progress.progress[*gScreenPSkill];
    // The sum is made in int32_t, so a count of 255 becomes 256 and is capped instead of wrapping
    // to 0. With a cap of 9, 8 becomes 9 and 9 stays.
    count = static_cast<uint8_t>(std::min<int32_t>(count + 1, ScreenPSkillRecord().count_cap));
    if (const int32_t flag = ScreenPUnlockFlagOf(*gScreenPSkill); flag >= 0) progress.fighters[flag] = 1;
  }
  // The unlock check follows the screen's argument, which differs from the skill when the skill was drawn.
  if (const int32_t flag = ScreenPUnlockFlagOf(*gScreenPArg); flag >= 0) {
    // Must run before the argument is cleared below, and uses the progress copy just updated. An
    // argument of 257 checks flag 24; -1 checks nothing.
    QVR1_STEP(FlowCheckUnlockSet, flag, rex::GuestAddressOf(&progress.fighters[0]));
  }
  *gScreenPArg = 0;
  QVR1_STEP(ScreenFadeSet, 0, 0);
  (*gScreenPTasks)[1] = ScreenPSpriteCreate(kScreenPFirstSprite);
  (*gScreenPTasks)[2] = ScreenPModelCreate();
  // Made whatever became of the sprite and the model, so the black backdrop does not depend on
  // them.
  ScreenPFrameTasksCreate();
  ScreenPCounter(task) = kScreenPUncoverFrames;
  ScreenPSwitchTo<&ScreenPStateUncover>(task);
}

void ScreenPStateUncover(uint32_t task) {
  if (ScreenPCounter(task) == kScreenPUncoverStartsAt) ScreenCalls().TransitionStartUncoverFull(-1, 0u);
  if (!ScreenPCountDown(task)) return;
  if (gGameState->game_mode == 1) {
    SceneQueuePop();
  } else {
    SceneRequest(kScreenPNextScene, 0);
  }
  ScreenPPlaySound(kScreenPShowSound);
  (*gScreenPTasks)[3] = ScreenPSpriteCreate(kScreenPSecondSprite);
  ScreenPCounter(task) = ScreenPSecondSpriteFrames();
  ScreenPSwitchTo<&ScreenPStateCard>(task);
}

void ScreenPStateCard(uint32_t task) {
  if (!ScreenPCountDown(task)) return;
  // The model's handle is kept in the fade's work area, so it is read before the fade is killed.
  // No fade means no model either.
  if (const uint32_t fade = (*gScreenPTasks)[2]; fade != 0) {
    TaskKill(rex::GuestPtr<ScreenPFadeWork>(fade + kSpriteTaskWorkOffset)->model);
    TaskKill(fade);
  }
  if (ScreenPHasSkill() && ScreenPCardSheetUsable()) {
    // The setup has already counted this showing, so a first one reads 1 here, not 0.
    const int32_t first_time = ScreenPProgress().progress[*gScreenPSkill] == 1 ? 1 : 0;
    SkillCardCreate(rex::GuestAddressOf(&ScreenPSkillRecord()), (*gScreenPSheets)[0], (*gScreenPData)[0],
                    (*gScreenPData)[3], kScreenPSpritePriority, first_time);
  }
  *gScreenPDepthOffset = 0.0f;
  // Asks the card itself, since a valid skill does not guarantee that a card could be made.
  if (ScreenPCardShown()) {
    SkillCardShow();
    ScreenPStatesLog().info("screen P: skill {}'s card comes in", int32_t{*gScreenPSkill});
  }
  ScreenPCounter(task) = kScreenPCardWaitFrames;
  ScreenPSwitchTo<&ScreenPStateCardWait>(task);
}

void ScreenPStateCardWait(uint32_t task) {
  if (!ScreenPCountDown(task)) return;
  ScreenPPlaySound(kScreenPCardSound);
  ScreenPStatesLog().info("screen P: skill {} is shown; the player's press leaves", int32_t{*gScreenPSkill});
  ScreenPSwitchTo<&ScreenPStateInput>(task);
}

void ScreenPStateInput(uint32_t task) {
  const uint16_t pressed = PadRecordOfPlayer(static_cast<uint32_t>(gGameState->screen_param.Get())).pressed;
  // A is tested first and returns, so pressing A and X in one frame leaves without flipping the
  // card.
  if ((pressed & kScreenPButtonA) != 0) {
    if (gGameState->game_mode == 1) return ScreenPLeave(task);
    // The flag stays clear while the dialog is up. It is set again below if the dialog does not
    // open, which also skips the question and leaves, or in ScreenPStateDialog once there is an
    // outcome.
    FlowFlagClear();
    const uint32_t answer_block = gGameState.address() + static_cast<uint32_t>(offsetof(GameState, identity));
    const int32_t opened =
        ScreenCalls().DialogOpen(kScreenPDialogKind, (*gScreenPData)[4].Get(), (*gScreenPData)[5].Get(), 0, 0u, 0u, 0u,
                                 0u, answer_block, kScreenPDialogQuestion);
    if (opened > 0) return ScreenPSwitchTo<&ScreenPStateDialog>(task);
    FlowFlagSet();
    return ScreenPLeave(task);
  }
  if ((pressed & kScreenPButtonX) != 0 && ScreenPCardShown()) SkillCardFlip(-1);
}

void ScreenPStateDialog(uint32_t task) {
  // Anything but 0 leads on to leaving; which answer was given is not looked at here.
  if (gDialog->outcome == 0) return;
  FlowFlagSet();
  // Closed before ScreenPLeave, which makes the task idle, so no later state of it could close the
  // dialog.
  ScreenCalls().DialogClose();
  ScreenPLeave(task);
}

REX_FUNC(ScreenPStateLoad);
REX_FUNC(ScreenPStateSetup);
REX_FUNC(ScreenPStateUncover);
REX_FUNC(ScreenPStateCard);
REX_FUNC(ScreenPStateCardWait);
REX_FUNC(ScreenPStateInput);
REX_FUNC(ScreenPStateDialog);
