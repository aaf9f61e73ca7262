// The battle-scene module's clock as its sub-modules read it: every timer
// advances by the time step each frame and stands still while the module is
// paused.
#pragma once

#include "game/scene/battle_scene/battle_scene_work.h"

inline bool BattleScenePaused() { return gBattleSceneWork->paused != 0; }
inline float BattleSceneTimeStep() { return gBattleSceneWork->time_step; }
