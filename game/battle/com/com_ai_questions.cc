#include "game/battle/com/com_ai_questions.h"

#include "game/battle/com/com_ai_decisions.h"
#include "rex/cpu/registration.h"

// Each question is one of the computer opponent's rolls behind its gate: the
// gates answer 0 for a fighter the computer does not steer, and the throw
// escape also under the battle-kind-4 lock.
int32_t ComAiTryThrowEscape(uint32_t fighter) { return ComAiQueryLow(fighter); }
int32_t ComAiWindowHoldCheck(uint32_t fighter) { return ComAiQueryColumn7(fighter); }
int32_t ComAiWindowFinishCheck(uint32_t fighter) { return ComAiQueryPlan9(fighter); }
int32_t ComPressChance(uint32_t fighter) { return ComAiQueryGauge(fighter); }

REX_FUNC(ComAiTryThrowEscape);
REX_FUNC(ComAiWindowHoldCheck);
REX_FUNC(ComAiWindowFinishCheck);
REX_FUNC(ComPressChance);
