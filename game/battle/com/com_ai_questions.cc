#include "game/battle/com/com_ai_questions.h"

#include "rex/cpu/registration.h"

// These answers are described with the fighter core's states, not with the
// computer opponent's data: until they are, its fighters never escape, hold,
// finish or press, as a fighter it does not steer.
int32_t ComAiTryThrowEscape(uint32_t /*fighter*/) { return 0; }
int32_t ComAiWindowHoldCheck(uint32_t /*fighter*/) { return 0; }
int32_t ComAiWindowFinishCheck(uint32_t /*fighter*/) { return 0; }
int32_t ComPressChance(uint32_t /*fighter*/) { return 0; }

REX_FUNC(ComAiTryThrowEscape);
REX_FUNC(ComAiWindowHoldCheck);
REX_FUNC(ComAiWindowFinishCheck);
REX_FUNC(ComPressChance);
