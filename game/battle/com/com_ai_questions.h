// The computer opponent's answers to the questions the fighter core asks at
// fixed points of a fighter's states: whether the fighter escapes a throw,
// whether it holds or finishes the input window of a queued action, and its
// press in a press contest. Each is a roll of the fighter's level data
// (game/battle/com/com_ai_decisions.h).
#pragma once

#include <cstdint>

// 1 when the thrown fighter escapes the throw, else 0: the low-chance roll.
int32_t ComAiTryThrowEscape(uint32_t fighter);
// Non-zero when the window input of the fighter's queued action counts as held this frame: the
// column-7 roll, which keeps plan 7 running while it holds.
int32_t ComAiWindowHoldCheck(uint32_t fighter);
// Non-zero when the fighter's queued action is finished now: the plan-9 roll.
int32_t ComAiWindowFinishCheck(uint32_t fighter);
// The computer's press in the fighter's press contest this frame, 0 or 1: the gauge roll.
int32_t ComPressChance(uint32_t fighter);
