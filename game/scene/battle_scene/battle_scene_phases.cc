#include "game/scene/battle_scene/battle_scene_phases.h"

#include <cstddef>

#include "game/platform/system/system_object.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

using PhaseTable = rex::OperationTable<kBattleScenePhaseCount>;

constexpr int32_t kClearedFrames = 180;
constexpr uint32_t kCueTagBase = 0x10840000;
constexpr uint32_t kCueTagsPerBank = 16;
constexpr int32_t kObjectSetHidden = -1;
enum BattleEvent : int32_t {
  kEventMenuClose = 0,
  kEventIntro = 1,
  kEventReady = 7,
  kEventGo = 8,
  kEventCleared = 17,
  kEventMenu = 22
};
enum MenuMode : int16_t { kPauseMenu = 0, kRetryMenu = 1 };
enum SubMode : int32_t { kMenuOpen = -1, kMenuResume = 0, kMenuQuit = 1, kMenuRetry = 2 };

// The record battle event 22 receives.
struct MenuRecord {
  rex::be<int16_t> player;
  rex::be<int16_t> zero;
  rex::be<int16_t> mode;
};
REX_CHECK_SIZE(MenuRecord, 6);

BattleSceneWork& Work() { return *gBattleSceneWork; }

uint32_t HookOf(uint32_t table, int32_t phase) {
  if (table == 0u) return 0u;
  return rex::GuestPtr<PhaseTable>(table)->slots[phase];
}

// The common start of every enter handler.
void Begin(int32_t phase) {
  BattleSceneWork& work = Work();
  work.phase = phase;
  work.frame_counter = 0;
  work.previous_frame_counter = 0;
}

void EnterHook(int32_t phase) {
  if (const uint32_t hook = HookOf(Work().enter_hooks, phase); hook != 0u) rex::GuestCall(hook);
}

void UpdateHook(int32_t phase, uint32_t task) {
  if (const uint32_t hook = HookOf(Work().update_hooks, phase); hook != 0u) rex::GuestCall(hook, task);
}

// The frame counter advances while the module is not paused.
void FrameStep() {
  BattleSceneWork& work = Work();
  if (work.paused != 0) return;
  work.previous_frame_counter = work.frame_counter;
  work.frame_counter = work.frame_counter + 1;
}

void HideObjectSet() {
  const uint32_t set = Work().object_set;
  if (set != 0u) rex::GuestPtr<SceneObjectSet>(set)->mode = kObjectSetHidden;
}

void RaiseEvent(int32_t event) { CallBattleScene<kCallBattleRaiseEvent>(event, 0u); }

void RaiseMenu(MenuMode mode) {
  rex::GuestLocal<MenuRecord> record;
  record->player = Work().player;
  record->zero = 0;
  record->mode = mode;
  CallBattleScene<kCallBattleRaiseEvent>(int32_t{kEventMenu}, record.address());
}

int32_t SubModeNow() { return static_cast<int16_t>(CallBattleScene<kCallBattleGetSubMode>()); }

uint32_t PlayerNumber() { return static_cast<uint32_t>(static_cast<int32_t>(Work().player)); }

bool PauseWanted() {
  const PadRecord& pad = PadRecordOfPlayer(PlayerNumber());
  return (pad.pressed & PadBtnStart) != 0 || gSystem->flag != 0 || pad.status == 0u;
}

// The exit transition of phase 5, by exit code. A code that names no way
// out is logged and ends the module as a quit from the pause menu.
void ExitTransition() {
  BattleSceneWork& work = Work();
  const int32_t code = work.exit_code;
  if (code == kBattleSceneExitWon) {
    FlowTransitionCover(kTransitionKeepType, 0u);
    return;
  }
  if (code != kBattleSceneExitRetryMenuQuit && code != kBattleSceneExitPauseQuit) {
    rex::log::Get("scene").error("the battle scene left with exit code {}, which names no way out; it quits", code);
    work.exit_code = kBattleSceneExitPauseQuit;
  }
  CallSceneModule<kModuleTransitionStartCover>(kTransitionKeepType, rex::GuestAddressOfFunction<&BattleSceneExitDone>(),
                                               0u);
}

}  // namespace

// The two handler tables, filled the first time they are asked for.
REX_GLOBAL(PhaseTable, gBattleScenePhaseEnterTable);
REX_GLOBAL(PhaseTable, gBattleScenePhaseUpdateTable);

namespace {

uint32_t EnterHandler(int32_t phase) {
  const uint32_t table =
      rex::FillOperationTable<&BattleScenePhase0Enter, &BattleScenePhase1Enter, &BattleScenePhase2Enter,
                              &BattleScenePhase3Enter, &BattleScenePhase4Enter, &BattleScenePhase5Enter>(
          gBattleScenePhaseEnterTable);
  return rex::GuestPtr<PhaseTable>(table)->slots[phase];
}

uint32_t UpdateHandler(int32_t phase) {
  const uint32_t table =
      rex::FillOperationTable<&BattleScenePhase0Update, &BattleScenePhase1Update, &BattleScenePhase2Update,
                              &BattleScenePhase3Update, &BattleScenePhase4Update, &BattleScenePhase5Update>(
          gBattleScenePhaseUpdateTable);
  return rex::GuestPtr<PhaseTable>(table)->slots[phase];
}

bool IsPhase(int32_t phase) { return phase >= 0 && phase < kBattleScenePhaseCount; }

}  // namespace

void BattleScenePhaseEnter(int32_t phase) {
  if (!IsPhase(phase)) {
    rex::log::Get("scene").error("the battle scene has no phase {}", phase);
    return;
  }
  if (const uint32_t handler = EnterHandler(phase); handler != 0u) rex::GuestCall(handler);
}

void BattleScenePhaseTask(uint32_t task) {
  const int32_t phase = Work().phase;
  if (!IsPhase(phase)) return;
  if (const uint32_t handler = UpdateHandler(phase); handler != 0u) rex::GuestCall(handler, task);
}

void BattleScenePhase0Enter() {
  Begin(0);
  Work().time_step = 0.0f;
  RaiseEvent(kEventIntro);
  RaiseEvent(kEventReady);
  EnterHook(0);
}

void BattleScenePhase1Enter() {
  Begin(1);
  Work().time_step = 1.0f;
  RaiseEvent(kEventGo);
  EnterHook(1);
}

void BattleScenePhase2Enter() {
  Begin(2);
  HideObjectSet();
  RaiseEvent(kEventCleared);
  EnterHook(2);
}

void BattleScenePhase3Enter() {
  Begin(3);
  HideObjectSet();
  EnterHook(3);
}

void BattleScenePhase4Enter() {
  Begin(4);
  RaiseEvent(kEventMenuClose);
  RaiseMenu(kRetryMenu);
  EnterHook(4);
}

void BattleScenePhase5Enter() {
  Begin(5);
  HideObjectSet();
  EnterHook(5);
  ExitTransition();
}

void BattleScenePhase0Update(uint32_t task) {
  UpdateHook(0, task);
  FrameStep();
}

void BattleScenePhase1Update(uint32_t task) {
  BattleSceneWork& work = Work();
  if (work.paused == 0) {
    if (PauseWanted()) {
      RaiseMenu(kPauseMenu);
      work.paused = 1;
      CallBattleScene<kCallScenePlayersSetFlag>(1);
      PadStopVibration(PlayerNumber());
      return;
    }
  } else {
    switch (SubModeNow()) {
      case kMenuOpen:
        return;
      case kMenuResume:
        work.paused = 0;
        CallBattleScene<kCallScenePlayersSetFlag>(0);
        PadVibratePattern(PlayerNumber(), gBattleSceneWork.address() +
                                              static_cast<uint32_t>(offsetof(BattleSceneWork, vibration_program)));
        break;
      case kMenuQuit:
        work.exit_code = kBattleSceneExitPauseQuit;
        BattleScenePhaseEnter(5);
        return;
      default:
        break;
    }
  }
  UpdateHook(1, task);
  FrameStep();
}

void BattleScenePhase2Update(uint32_t task) {
  UpdateHook(2, task);
  if (Work().frame_counter > kClearedFrames) BattleScenePhaseEnter(5);
  FrameStep();
}

void BattleScenePhase3Update(uint32_t task) {
  UpdateHook(3, task);
  FrameStep();
}

void BattleScenePhase4Update(uint32_t task) {
  switch (SubModeNow()) {
    case kMenuQuit:
      Work().exit_code = kBattleSceneExitRetryMenuQuit;
      BattleScenePhase5Enter();
      return;
    case kMenuRetry:
      Work().exit_code = kBattleSceneExitRetry;
      BattleSceneRetry();
      return;
    default:
      UpdateHook(4, task);
      FrameStep();
  }
}

void BattleScenePhase5Update(uint32_t task) {
  UpdateHook(5, task);
  FrameStep();
}

void BattleSceneExitDone() {
  switch (Work().exit_code) {
    case kBattleSceneExitRetryMenuQuit:
      FlowPostInterrupt(kBattleSceneRetryMenuScene);
      return;
    case kBattleSceneExitPauseQuit:
      FlowPostInterrupt(kBattleScenePauseMenuScene);
      return;
    default:
      return;
  }
}

void BattleSceneCuePlay(int32_t sound) {
  BattleSceneCue& cue = Work().cue;
  cue.sound = sound;
  const float volume = gGameState->settings.volumes[1];
  SoundCommandReplayCue(gBattleSceneWork.address() + static_cast<uint32_t>(offsetof(BattleSceneWork, cue)), volume,
                        0.0f);
  const uint32_t first = kCueTagBase + static_cast<uint32_t>(static_cast<int32_t>(cue.bank)) * kCueTagsPerBank;
  const uint32_t next = cue.tag + 1u;
  cue.tag = next >= first + kCueTagsPerBank ? first : next;
}

void BattleSceneHookNone() {}

REX_FUNC(BattleScenePhaseEnter);
REX_FUNC(BattleScenePhaseTask);
REX_FUNC(BattleScenePhase0Enter);
REX_FUNC(BattleScenePhase1Enter);
REX_FUNC(BattleScenePhase2Enter);
REX_FUNC(BattleScenePhase3Enter);
REX_FUNC(BattleScenePhase4Enter);
REX_FUNC(BattleScenePhase5Enter);
REX_FUNC(BattleScenePhase0Update);
REX_FUNC(BattleScenePhase1Update);
REX_FUNC(BattleScenePhase2Update);
REX_FUNC(BattleScenePhase3Update);
REX_FUNC(BattleScenePhase4Update);
REX_FUNC(BattleScenePhase5Update);
REX_FUNC(BattleSceneExitDone);
REX_FUNC(BattleSceneCuePlay);
REX_FUNC(BattleSceneHookNone);
