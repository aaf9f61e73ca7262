// The round flow: seven phases (intro, ready, fight, decided, result, menu,
// exit), each with an entry action run once when the phase is entered and a
// step run every frame by the round task. Every change of phase goes through
// the entry table; the entry action stores the phase itself.
#pragma once

#include <cstdint>

// Enters `phase` through its entry action; `task` is the round task's record.
void RoundPhaseEnter(uint32_t phase, uint32_t task);
// Runs the entry action of the phase the battle work holds: the start of a round.
void RoundEnterCurrentPhase(uint32_t task);
// Runs the step of the phase the battle work holds: once a frame, from the round task.
void RoundStepCurrentPhase(uint32_t task);
