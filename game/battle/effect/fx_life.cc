#include "game/battle/effect/fx_life.h"

#include "game/battle/battle_tasks.h"
#include "rex/cpu/registration.h"

// The effect manager's tasks, node lists, records, files and spawn context
// come with the effect manager; until then its start creates nothing and its
// release, context clear and file install have nothing to act on.
void FxStart() {}
void FxReleaseResources() {}
void FxContextClear() {}
int32_t FxPrepareEffectFiles(uint32_t /*task*/) { return 1; }

void FxRestart() {
  FxTerm();
  FxStart();
}

void FxTerm() { BattleTaskKillRun(kFxManagerKill); }

REX_FUNC(FxStart);
REX_FUNC(FxRestart);
REX_FUNC(FxTerm);
REX_FUNC(FxReleaseResources);
REX_FUNC(FxContextClear);
REX_FUNC(FxPrepareEffectFiles);
