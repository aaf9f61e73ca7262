#include "game/battle/state/stage_answers.h"

#include "game/scene/flow/records/scene_modules.h"

int32_t BattleStageLoadCheck() {
  if (QVR1_SCENE_MODULE_FUNCTION(EffectStageLoadCheck) == 0) return 1;
  return QVR1_SCENE_MODULE_FOR(int32_t, EffectStageLoadCheck);
}

uint32_t BattleStageFogPreset() { return QVR1_SCENE_MODULE_FOR(uint32_t, EffectFogPresetGet); }
