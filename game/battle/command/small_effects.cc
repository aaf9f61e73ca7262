#include "game/battle/command/small_effects.h"

#include "game/battle/battle_tasks.h"
#include "rex/cpu/registration.h"

void BattleFxKillAll() { BattleTaskKillRun(kSmallEffectKill); }

REX_FUNC(BattleFxKillAll);

void FighterStartMatrixDraw(uint32_t /*block*/) {}

REX_FUNC(FighterStartMatrixDraw);
