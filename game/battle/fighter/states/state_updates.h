// The update routines of the fighter states that end into the form states
// (16, 29), the sequence and charge states that a quick command leaves for
// state 30, the recovery by mashing, and the two-fighter clash of state 24.
// Each takes the fighter's FighterWork and runs once a frame from the pose task.
#pragma once

#include <cstdint>

// Turns toward the target, then plays the motion on.
void FighterUpdateFollowTarget(uint32_t fighter);
// Plays the motion and keeps the root on the stage; at its end enters state 16.
void FighterUpdateEndToForm(uint32_t fighter);
// At the motion's end flips the entry option (the form state's variant) and enters state 16.
void FighterUpdateEndToggle(uint32_t fighter);
// Holds the root on the goal point; at the motion's end enters state 29,
// airborne unless the form's base lies within kAirborneHeight of the stage.
void FighterUpdateEndAirCheck(uint32_t fighter);
// A quick command (or the computer's column-8 answer) leaves for state 30;
// the armed trigger starts the fighter's sequence; the motion's end enters 16.
void FighterUpdateSequenceLaunch(uint32_t fighter);
// The same leave for state 30 in the air, the armed trigger's form change,
// the airborne drift with drag, and the rise into state 17 once the recovery
// timer has run out and the button is let go (or the computer answers).
void FighterUpdateFormCharge(uint32_t fighter);
// The recovery timer runs down with time and faster with each press.
void FighterUpdateMashTimer(uint32_t fighter);
// The clash: waits kClashStartTime, then exchanges every kClashExchangeTime;
// every eighth exchange judges the mash totals, and a lead above 100 or the
// 72nd exchange ends it (the winner into state 13, the loser into 32).
void FighterUpdateClash(uint32_t fighter);
