#include "game/battle/com/com_ai_questions.h"

#include "rex/cpu/registration.h"

// The answers are rolls against the computer opponent's level data, which come
// with the computer opponent; until then its fighters never escape, hold or
// finish, as a fighter it does not steer.
int32_t ComAiTryThrowEscape(uint32_t /*fighter*/) { return 0; }
int32_t ComAiWindowHoldCheck(uint32_t /*fighter*/) { return 0; }
int32_t ComAiWindowFinishCheck(uint32_t /*fighter*/) { return 0; }

REX_FUNC(ComAiTryThrowEscape);
REX_FUNC(ComAiWindowHoldCheck);
REX_FUNC(ComAiWindowFinishCheck);
