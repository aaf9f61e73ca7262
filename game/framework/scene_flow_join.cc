/*
 * Calls the five areas' join functions in one fixed order: UI, scripting, battle, stage, front
 * end.
 */
#include "game/framework/scene_flow_join.h"

#include "game/battle/scene_join.h"
#include "game/frontend/scene_join.h"
#include "game/script/flow/scene_join.h"
#include "game/stage/scene_join.h"
#include "game/ui/scene_join.h"

void SceneFlowJoin() {
  UiJoinSceneFlow();
  ScriptJoinSceneFlow();
  BattleJoinSceneFlow();
  StageJoinSceneFlow();
  FrontendJoinSceneFlow();
}
