/*
 * Runs a round as a state machine over two tables indexed by the phase, one of entry actions and
 * one of frame steps. The current phase lives in the battle work: an entry action stores it
 * through RoundBeginPhase, and the next RoundStepCurrentPhase reads it to pick the step. A step
 * changes phase by calling RoundPhaseEnter, so the new entry action runs inside the old step.
 */
#include "game/battle/control/round_flow.h"

#include "game/battle/battle_log.h"
#include "game/battle/control/battle_pause.h"
#include "game/battle/control/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(RoundPhaseTable, gRoundPhaseEntries);
REX_GLOBAL(RoundPhaseTable, gRoundPhaseSteps);

namespace {

// Calls slot `phase` of a phase table; a phase past the table is refused, logged.
void RoundCallPhase(uint32_t table, uint32_t phase, uint32_t task, const char* what) {
  if (phase >= kRoundPhaseCount) {
    BattleLog().error("battle: round phase {} has no {}; nothing runs", phase, what);
    return;
  }
  rex::GuestCall<void>(rex::Load<uint32_t>(table + 4 * phase), task);
}

// The functions must stand in phase order, as their position is the index: phase 2, the fight, is
// read at byte 8.
uint32_t RoundPhaseEntries() {
  return rex::FillOperationTable<&RoundEnterIntro, &RoundEnterReady, &RoundEnterFight, &RoundEnterDecided,
                                 &RoundEnterResult, &RoundEnterMenu, &RoundEnterExit>(gRoundPhaseEntries);
}

uint32_t RoundPhaseSteps() {
  return rex::FillOperationTable<&RoundIntroStep, &RoundReadyStep, &RoundFightStep, &RoundDecidedStep, &RoundResultStep,
                                 &RoundMenuStep, &RoundExitStep>(gRoundPhaseSteps);
}

}  // namespace

void RoundPhaseEnter(uint32_t phase, uint32_t task) {
  RoundCallPhase(RoundPhaseEntries(), phase, task, "entry action");
}

void RoundEnterCurrentPhase(uint32_t task) { RoundPhaseEnter(BattleWorkGet()->round_phase, task); }

void RoundStepCurrentPhase(uint32_t task) {
  RoundCallPhase(RoundPhaseSteps(), BattleWorkGet()->round_phase, task, "step");
}

void RoundAdvancePhaseTimer(BattleWork& work) {
  const float timer = work.phase_timer;
  // The previous value lets a step see a time being crossed: 89 before and 90 now means that 90
  // was reached in this advance.
  work.phase_timer_prev = timer;
  const float next = timer + static_cast<float>(work.time_step);
  work.phase_timer = next > kPhaseTimerMax ? kPhaseTimerMax : next;
}

bool RoundStartPressed(const BattleWork& work) {
  for (const FighterWork& fighter : work.fighters) {
    // A negative pad slot means that no pad drives the fighter, so it is skipped before its slot
    // is used.
    if (fighter.command.pad_slot >= 0 && BattleStartPressedOnSlot(fighter.command.pad_slot)) return true;
  }
  return false;
}

void RoundBeginPhase(BattleWork& work, RoundPhase phase) {
  static constexpr const char* kPhaseNames[kRoundPhaseCount] = {"intro",  "ready", "fight", "decided",
                                                                "result", "menu",  "exit"};
  BattleLog().info("battle: round phase {}", kPhaseNames[phase]);
  // Both values are cleared together, or a crossing test in the new phase could compare against
  // the old phase's time.
  work.phase_timer = 0.0f;
  work.phase_timer_prev = 0.0f;
  work.round_phase = phase;
}

RoundEnding RoundEndingOf(uint8_t kind) {
  switch (kind) {
    case 0:
    case 6:
    case 7:
      return RoundEnding::kSingle;
    case 1:
      return RoundEnding::kVersus;
    case 2:
    case 3:
      return RoundEnding::kLadder;
    case 4:
    case 5:
      return RoundEnding::kRestart;
    default:
      return RoundEnding::kNone;
  }
}

void RoundCarryFighter0(const BattleWork& work) {
  *gCarryHealth = static_cast<float>(work.fighters[0].health);
  *gCarryEnergy = static_cast<float>(work.fighters[0].energy);
}

REX_FUNC(RoundPhaseEnter);
REX_FUNC(RoundEnterCurrentPhase);
REX_FUNC(RoundStepCurrentPhase);
