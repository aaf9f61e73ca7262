// The computer opponent's answers to the questions the fighter core asks at
// fixed points of a fighter's states: whether the fighter escapes a throw,
// whether it holds or finishes the input window of a queued action, and its
// press in a press contest.
#pragma once

#include <cstdint>

// 1 when the thrown fighter escapes the throw, else 0.
int32_t ComAiTryThrowEscape(uint32_t fighter);
// Non-zero when the window input of the fighter's queued action counts as held this frame.
int32_t ComAiWindowHoldCheck(uint32_t fighter);
// Non-zero when the fighter's queued action is finished now.
int32_t ComAiWindowFinishCheck(uint32_t fighter);
// The computer's press in the fighter's press contest this frame: 0 or 1.
int32_t ComPressChance(uint32_t fighter);
