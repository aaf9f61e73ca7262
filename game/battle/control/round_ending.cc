// The last three phases of a round: the result with its banner, view and cue,
// the after-battle menu, and the exit under the flow's cover transition.
#include "game/battle/battle_by_value.h"
#include "game/battle/battle_camera/battle_fx_request.h"
#include "game/battle/command/small_effects.h"
#include "game/battle/control/battle_setup.h"
#include "game/battle/control/constants.h"
#include "game/battle/control/round_flow.h"
#include "game/battle/fighter/round/fighter_round.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_sound.h"
#include "game/core/steps/step_watch.h"
#include "game/scene/flow/dispatch/scene_routing.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The result view's request: the event camera, view mode 4, about fighter f.
constexpr int16_t kResultViewMode = 4;
// The event parameter block of a result view: eye, target and duration.
struct ResultViewBlock {
  Vec4 eye;
  Vec4 target;
  rex::be<float> duration;
  uint8_t unused_36[28];
};
// The request receives only the block's address, so the struct must be exactly as large as a
// parameter block; the unused tail fills it up.
REX_CHECK_SIZE(ResultViewBlock, kBattleFxParamsSize);

constexpr int32_t kCueWin = 7;
constexpr int32_t kCueLose = 8;
constexpr int32_t kCueDraw = 9;
constexpr int32_t kRandomCue = -1;
constexpr int32_t kNoFollowUpScene = -1;
// The results of the after-battle ways out.
constexpr int32_t kResultDraw = 0;
constexpr int32_t kResultComputerWon = 1;
constexpr int32_t kResultSingleLeave = 1;
// The flow's cover transitions of the exit.
constexpr int32_t kCoverKeepType = -1;
constexpr int32_t kCoverBattleEnd = 0;
constexpr int32_t kCoverAfterQuit = 3;
constexpr int32_t kCoverLadderPoints = 10;

BattleWork& EndingWork() { return *BattleWorkGet(); }

// The result view about fighter f: the win view or the lose view.
void RoundResultView(int32_t fighter, bool win) {
  // The block is a guest local because the request takes a guest address; all three used fields
  // are set in either branch before the call.
  rex::GuestLocal<ResultViewBlock> block;
  if (win) {
    block->eye = Vec4{0.0f, 0.0f, kResultViewK1, 1.0f};
    block->target = Vec4{0.0f, 0.0f, kResultViewK2, 1.0f};
    block->duration = kResultViewK3;
  } else {
    block->eye = Vec4{0.0f, 0.0f, kResultViewK4, 1.0f};
    // kResultViewK1 serves twice: as the win view's eye distance and here as the target's height.
    // Changing it moves both views.
    block->target = Vec4{0.0f, kResultViewK1, kResultViewK5, 1.0f};
    block->duration = kResultViewK6;
  }
  BattleFxStart(kBattleFxRequest, ByValueHalves(kBattleFxEventCamera, kResultViewMode, static_cast<int16_t>(fighter)),
                0, block.address());
}

void RoundShowDraw(BattleWork& work) {
  // A draw has no single fighter to look at, so it leaves the fighters engaged and requests no
  // result view.
  work.fighters_engaged = 1;
  BattleRaiseEventValue(kEventDraw, 0);
  BattlePlayJingle(kCueDraw, kRandomCue);
}

void RoundShowWinner(BattleWork& work) {
  work.fighters_engaged = 0;
  BattleRaiseEventValue(kEventWinner, 0);
  RoundResultView(work.winner, true);
  BattlePlayJingle(kCueWin, kRandomCue);
}

// The draw is tested first because a draw also has a winner_pad of -1 and would otherwise be taken
// for a computer's win.
void RoundShowLadderResult(BattleWork& work) {
  if (work.winner < 0) {
    RoundShowDraw(work);
    return;
  }
  if (work.winner_pad >= 0) {
    RoundShowWinner(work);
    RoundCarryFighter0(work);
    return;
  }
  work.fighters_engaged = 0;
  BattleRaiseEventValue(kEventLoser, 0);
  // The view goes to the loser: when the computer wins as fighter 1, 1 - 1 = 0 picks fighter 0.
  RoundResultView(1 - work.winner, false);
  BattlePlayJingle(kCueLose, kRandomCue);
}

int32_t RoundLadderResult(const BattleWork& work) {
  if (work.winner < 0) return kResultDraw;
  return work.winner_pad >= 0 ? kBattleResultNext : kResultComputerWon;
}

// The event carries the address of the request inside the battle work, not a copy, so the fields
// are filled before the event is raised.
void RoundOpenMenu(BattleWork& work, int16_t who, int16_t fighter) {
  work.menu_request.who = who;
  work.menu_request.fighter = fighter;
  work.menu_request.mode = 1;
  BattleRaiseEventValue(kEventMenuOpen, rex::GuestAddressOf(&work.menu_request));
}

// The flow is given the result first, because entering the exit phase starts the cover transition
// at once.
void RoundLeave(int32_t result, uint32_t task) {
  FlowRequestAfterBattle(result);
  RoundPhaseEnter(kRoundExit, task);
}

}  // namespace

// The fight's effects are ended before the switch, so that the clean-up comes before the result
// view makes its own camera request.
void RoundEnterResult(uint32_t /*task*/) {
  BattleWork& work = EndingWork();
  RoundBeginPhase(work, kRoundResult);
  FighterRoundReset(kFighterResultPoses, 0);
  QVR1_STEP(BattleFxKillAll);
  BattleRaiseEventValue(kEventRoundFlag, 0);
  CallSceneModule<kModuleEffectKillBattleKinds>();
  switch (RoundEndingOf(work.params.battle_kind)) {
    case RoundEnding::kVersus:
      if (work.winner >= 0) {
        RoundShowWinner(work);
      } else {
        RoundShowDraw(work);
      }
      return;
    case RoundEnding::kLadder:
      RoundShowLadderResult(work);
      return;
    case RoundEnding::kSingle:
      // RoundDecidedStep sends a single fight with a winner_pad of 0 or more straight to the exit,
      // so a single fight that comes here was lost or drawn and gets the lose view of fighter 0.
      BattleRaiseEventValue(kEventLoser, 0);
      work.fighters_engaged = 0;
      RoundResultView(0, false);
      return;
    case RoundEnding::kRestart:
    case RoundEnding::kNone:
      return;
  }
}

void RoundResultStep(uint32_t task) {
  BattleWork& work = EndingWork();
  RoundAdvancePhaseTimer(work);
  // Start on a fighter's pad ends the result early; otherwise it ends at 480 ticks, which is 8
  // seconds.
  if (!RoundStartPressed(work) && work.phase_timer < kResultEndTime) return;
  switch (RoundEndingOf(work.params.battle_kind)) {
    case RoundEnding::kSingle:
    case RoundEnding::kVersus:
      RoundPhaseEnter(kRoundMenu, task);
      return;
    case RoundEnding::kLadder:
      // The ladder has no menu: its result is worked out again from the winner fields, which must
      // therefore stay unchanged since the decision.
      RoundLeave(RoundLadderResult(work), task);
      return;
    case RoundEnding::kRestart:
    case RoundEnding::kNone:
      return;
  }
}

void RoundEnterMenu(uint32_t /*task*/) {
  BattleWork& work = EndingWork();
  RoundBeginPhase(work, kRoundMenu);
  switch (RoundEndingOf(work.params.battle_kind)) {
    case RoundEnding::kVersus:
      // Versus opens the menu with who 2 and fighter -1, the single fight with 0 and 0.
      RoundOpenMenu(work, 2, -1);
      return;
    case RoundEnding::kSingle:
      RoundOpenMenu(work, 0, 0);
      return;
    case RoundEnding::kLadder:
    case RoundEnding::kRestart:
    case RoundEnding::kNone:
      return;
  }
}

// The menu has no time limit. The phase stays until the sub mode holds one of the three choices,
// and any other value just waits for the next frame.
void RoundMenuStep(uint32_t task) {
  BattleWork& work = EndingWork();
  RoundAdvancePhaseTimer(work);
  const RoundEnding ending = RoundEndingOf(work.params.battle_kind);
  if (ending != RoundEnding::kVersus && ending != RoundEnding::kSingle) return;
  const bool versus = ending == RoundEnding::kVersus;
  switch (BattleGetSubMode()) {
    case kMenuChoiceLeave:
      RoundLeave(versus ? kBattleResultWon : kResultSingleLeave, task);
      return;
    case kMenuChoiceAgain:
      // Again sets the battle up anew in place, except in a single fight with a scene to return
      // to, which leaves through the exit with the return result.
      if (versus || gGameState->return_scene == kNoFollowUpScene) {
        QVR1_STEP(BattleSetup);
      } else {
        RoundLeave(kBattleResultReturn, task);
      }
      return;
    case kMenuChoiceEnd:
      // Only versus can end this way; in a single fight this choice is ignored and the menu phase
      // goes on.
      if (versus) RoundLeave(kBattleResultNext, task);
      return;
    default:
      return;
  }
}

void RoundEnterExit(uint32_t /*task*/) {
  BattleWork& work = EndingWork();
  RoundBeginPhase(work, kRoundExit);
  // Kind 2 uses cover 0 with the battle-end draw module after a normal end, but cover 3 without a
  // draw function after a quit from the pause. Kind 3 uses cover 10, and the other kinds pass -1.
  switch (work.params.battle_kind) {
    case 2:
      if (work.quit_from_pause != 0) {
        FlowTransitionCover(kCoverAfterQuit, 0u);
      } else {
        FlowTransitionCover(kCoverBattleEnd, uint32_t{gSceneModules->slots[kModuleBattleEndTransitionDraw]});
      }
      break;
    case 3:
      FlowTransitionCover(kCoverLadderPoints, 0u);
      break;
    default:
      FlowTransitionCover(kCoverKeepType, 0u);
      break;
  }
  CallSceneModule<kModuleEffectStageRelease>();
}

// Only the timer moves here; this step never enters another phase, so the round stays in the exit
// until something outside it ends the battle.
void RoundExitStep(uint32_t /*task*/) { RoundAdvancePhaseTimer(EndingWork()); }

REX_FUNC(RoundEnterResult);
REX_FUNC(RoundResultStep);
REX_FUNC(RoundEnterMenu);
REX_FUNC(RoundMenuStep);
REX_FUNC(RoundEnterExit);
REX_FUNC(RoundExitStep);
