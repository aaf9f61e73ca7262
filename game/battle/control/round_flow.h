// The round flow: seven phases (intro, ready, fight, decided, result, menu,
// exit), each with an entry action run once when the phase is entered and a
// step run every frame by the round task. Every change of phase goes through
// the entry table; the entry action stores the phase itself. All times are in
// ticks and advance by the battle's time step.
#pragma once

#include <cstdint>

#include "game/battle/state/battle_work.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

// The entry action and the step of each phase, indexed by the phase.
using RoundPhaseTable = rex::OperationTable<kRoundPhaseCount>;
REX_DECLARE_GLOBAL(RoundPhaseTable, gRoundPhaseEntries);
REX_DECLARE_GLOBAL(RoundPhaseTable, gRoundPhaseSteps);

// Enters `phase` through its entry action; `task` is the round task's record.
void RoundPhaseEnter(uint32_t phase, uint32_t task);
// Runs the entry action of the phase the battle work holds: the start of a round.
void RoundEnterCurrentPhase(uint32_t task);
// Runs the step of the phase the battle work holds: once a frame, from the round task.
void RoundStepCurrentPhase(uint32_t task);

// The entry actions and steps of the phases; each takes the round task's record.
void RoundEnterIntro(uint32_t task);
void RoundIntroStep(uint32_t task);
void RoundEnterReady(uint32_t task);
void RoundReadyStep(uint32_t task);
void RoundEnterFight(uint32_t task);
void RoundFightStep(uint32_t task);
void RoundEnterDecided(uint32_t task);
void RoundDecidedStep(uint32_t task);
void RoundEnterResult(uint32_t task);
void RoundResultStep(uint32_t task);
void RoundEnterMenu(uint32_t task);
void RoundMenuStep(uint32_t task);
void RoundEnterExit(uint32_t task);
void RoundExitStep(uint32_t task);

// The phase timer's advance: the previous value kept, the step added, the sum held at its upper bound.
void RoundAdvancePhaseTimer(BattleWork& work);
// Start is pressed this frame on a human fighter's pad, fighter 0's or fighter 1's.
bool RoundStartPressed(const BattleWork& work);
// A phase's entry: the phase timer and its previous value cleared, the phase stored.
void RoundBeginPhase(BattleWork& work, RoundPhase phase);

// How a battle kind ends its rounds: kinds 0, 6 and 7 the single fight, 1 the
// versus fight, 2 and 3 the ladder, 4 and 5 a new round at once, the others
// (past the kinds) no ending of their own.
enum class RoundEnding { kSingle, kVersus, kLadder, kRestart, kNone };
RoundEnding RoundEndingOf(uint8_t kind);
// Fighter 0's health and energy carried to the next battle.
void RoundCarryFighter0(const BattleWork& work);
