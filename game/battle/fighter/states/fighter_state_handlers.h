// The per-frame handlers of the fighter's control states that the pose task
// calls through the state update table: they advance the action motion, land
// the fighter, ask its decision source (the player's input or the computer
// opponent) for the next state and enter it through the state entry table.
#pragma once

#include <cstdint>

// Free handlers: they ask for a decision every frame and leave for any other
// state it names. Neutral also marks the fighter and forgets its reaction
// history after the idle time; keep-phase leaves stateActionPlayed alone; the
// follow handler jumps after an opponent in the air.
void FighterStepNeutral(uint32_t fighter);
void FighterStepFreeKeepPhase(uint32_t fighter);
void FighterStepFreeFollow(uint32_t fighter);
void FighterStepFree(uint32_t fighter);
// Fills the energy gauge; enters state 12 the frame it is full.
void FighterStepCharge(uint32_t fighter);
// Run the motion out, then enter the decided state, their own one included.
void FighterStepToEndClearCount(uint32_t fighter);
void FighterStepToEndEarlyResetLand(uint32_t fighter);
void FighterStepToEnd(uint32_t fighter);
void FighterStepToEndClearFlags(uint32_t fighter);
void FighterStepToEndEarlyReset(uint32_t fighter);
// A hold that lasts while the decision keeps asking for it, then a release.
void FighterStepHoldRelease(uint32_t fighter);
// Loops its action and leaves for state 10 on any other decision.
void FighterStepHoldLoop(uint32_t fighter);
// Runs the motion out unless decision 1 cancels it.
void FighterStepCancelable(uint32_t fighter);
// Enters state 6, 7 or 8 when decided in the motion's last frames, else 0 at its end.
void FighterStepCancelWindow(uint32_t fighter);
// Drift by the launch velocity until the motion ends or the reaction time has passed.
void FighterStepDriftEvent(uint32_t fighter);
// Performs the queued action the fighter's command queue started: charges it
// once, moves by its phase, runs its input window (held input cuts the queue
// behind it and slows the motion; a finish ends it into state 0) and leaves at
// the motion's end; every way out costs 200 points per unit of the action
// log's repetition.
void FighterStepQueuedAction(uint32_t fighter);
void FighterStepDrift(uint32_t fighter);
