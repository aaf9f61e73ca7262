#include "game/scene/battle_scene/battle_scene_work.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(BattleSceneWork, gBattleSceneWork);
REX_GLOBAL(rex::gptr<BattleSceneWork>, gBattleSceneActive);
REX_GLOBAL(BattleSceneFileEntry[kBattleSceneFileEntries], gBattleSceneFiles);
