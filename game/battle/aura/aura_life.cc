#include "game/battle/aura/aura_life.h"

#include "rex/cpu/registration.h"

// The aura records, their files and tasks, and the trail pools come with the
// auras and trails; until then there is nothing to bind, create, reset, stop
// or free.
int32_t SceneBattleBind(uint32_t /*task*/) { return 1; }
void SceneBattleRoundReset() {}
void SceneBattleStop() {}
void SceneBattleRelease() {}
void FighterAuraTasksCreate(uint32_t /*fighter0*/, uint32_t /*fighter1*/) {}
void FighterObjectPoolsCreate(uint32_t /*fighter0*/, uint32_t /*fighter1*/) {}
void FighterObjectPoolsReset() {}
void FighterObjectPoolsFree() {}

REX_FUNC(SceneBattleBind);
REX_FUNC(SceneBattleRoundReset);
REX_FUNC(SceneBattleStop);
REX_FUNC(SceneBattleRelease);
REX_FUNC(FighterAuraTasksCreate);
REX_FUNC(FighterObjectPoolsCreate);
REX_FUNC(FighterObjectPoolsReset);
REX_FUNC(FighterObjectPoolsFree);
