#include "game/battle/com/com_ai_life.h"

#include "rex/cpu/registration.h"

// The opponent's data files, records and their set-up come with the computer
// opponent; until then each of these has nothing to request, fill, release or
// clear, and a frame has no bookkeeping to do.
void ComAiInit(int32_t /*character0*/, int32_t /*character1*/) {}
void ComAiStart() {}
void ComAiTerm() {}
void ComAiReset() {}
void ComAiUpdate(uint32_t /*fighter*/) {}

REX_FUNC(ComAiInit);
REX_FUNC(ComAiStart);
REX_FUNC(ComAiTerm);
REX_FUNC(ComAiReset);
REX_FUNC(ComAiUpdate);

// The opponent's weighing of its candidates comes with the computer opponent;
// until then it answers the neutral state, its answer for a fighter without
// control as well.
int32_t ComAiThink(uint32_t /*fighter*/) { return 0; }
REX_FUNC(ComAiThink);

int32_t ComAiPickAnswer(uint32_t /*fighter*/) { return 0; }
REX_FUNC(ComAiPickAnswer);

int32_t ComPressChance(uint32_t /*fighter*/) { return 0; }
REX_FUNC(ComPressChance);
