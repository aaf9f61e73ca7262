#include "game/battle/control/round_flow.h"

// The phases are not built yet: a round neither starts nor steps.
void RoundPhaseEnter(uint32_t /*phase*/, uint32_t /*task*/) {}
void RoundEnterCurrentPhase(uint32_t /*task*/) {}
void RoundStepCurrentPhase(uint32_t /*task*/) {}
