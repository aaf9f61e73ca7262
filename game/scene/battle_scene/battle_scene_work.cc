/*
 * Defines the module's global records once, so its tasks, camera and clock all work on the same
 * storage.
 */
#include "game/scene/battle_scene/battle_scene_work.h"

#include "game/scene/battle_scene/battle_scene_calls.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(BattleSceneWork, gBattleSceneWork);
REX_GLOBAL(rex::gptr<BattleSceneWork>, gBattleSceneActive);
REX_GLOBAL(BattleSceneFileEntry[kBattleSceneFileEntries], gBattleSceneFiles);
REX_GLOBAL(BattleSceneCallTable, gBattleSceneCalls);
