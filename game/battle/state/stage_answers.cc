/*
 * Forwards two stage queries to scene module slots; an empty load check slot answers 1, meaning
 * loaded.
 */
#include "game/battle/state/stage_answers.h"

#include "game/scene/flow/records/scene_modules.h"

int32_t BattleStageLoadCheck() {
  if (uint32_t{gSceneModules->slots[kModuleEffectStageLoadCheck]} == 0) return 1;
  return CallSceneModule<kModuleEffectStageLoadCheck>();
}

uint32_t BattleStageFogPreset() { return CallSceneModule<kModuleEffectFogPresetGet>(); }
