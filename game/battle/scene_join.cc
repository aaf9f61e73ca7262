/*
 * Connects the battle code to the scene flow by writing its functions into two tables,
 * gSceneModules and gBattleSceneCalls. The scene side can then reach the battle through a slot and
 * needs no direct call to these functions. BattleJoinSceneFlow does no battle work itself; it just
 * fills slots.
 */
#include "game/battle/scene_join.h"

#include "game/battle/aura/aura_files.h"
#include "game/battle/aura/aura_layers.h"
#include "game/battle/aura/aura_particles.h"
#include "game/battle/aura/aura_records.h"
#include "game/battle/aura/aura_scene_step.h"
#include "game/battle/battle_control.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/control/battle_load.h"
#include "game/battle/control/battle_setup.h"
#include "game/battle/control/battle_start.h"
#include "game/battle/hud/hud_life.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/render/state/light_set.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/operation_table.h"

// Must run before the scene flow calls through one of these slots, since a slot has its battle
// function only once it is written here. Running it again writes the same functions to the same
// slots.
void BattleJoinSceneFlow() {
  // An entry names its slot and its function as template arguments, so the pairing is fixed at
  // compile time. The module table gets the battle's life cycle, from platform set-up to teardown,
  // and the separate resets of the systems, HUD, camera and com AI.
  rex::WriteOperationSlots(
      gSceneModules->slots,
      {SceneModuleSlot<kModuleBattlePlatformSetup, &BattlePlatformSetup>(),
       SceneModuleSlot<kModuleBattleLoad, &BattleLoad>(), SceneModuleSlot<kModuleBattleStart, &BattleStart>(),
       SceneModuleSlot<kModuleBattleTeardown, &BattleTeardown>(),
       SceneModuleSlot<kModuleBattleSystemsReset, &BattleSystemsReset>(), SceneModuleSlot<kModuleHudReset, &HudReset>(),
       SceneModuleSlot<kModuleCameraReset, &CameraReset>(), SceneModuleSlot<kModuleComAiReset, &ComAiReset>()});
  // The battle scene raises an event with one value, which goes to word 0.
  rex::WriteOperationSlots(gBattleSceneCalls->slots,
                           {BattleSceneCallSlot<kCallBattleRaiseEvent, &BattleRaiseEventValue>(),
                            BattleSceneCallSlot<kCallBattleGetSubMode, &BattleGetSubMode>(),
                            BattleSceneCallSlot<kCallLightSetApply, &LightSetApply>()});
  // This write and the ones around it go to the same table with different slot constants, so they
  // depend on WriteOperationSlots leaving unlisted slots as they were. Their order has no effect
  // as long as no slot is listed twice.
  rex::WriteOperationSlots(
      gBattleSceneCalls->slots,
      {BattleSceneCallSlot<kCallBattleInterfaceInit, &BattleInterfaceInit>(),
       BattleSceneCallSlot<kCallBattleInterfaceTerm, &BattleInterfaceTerm>(),
       BattleSceneCallSlot<kCallHudLoadResources, &HudLoadResources>(), BattleSceneCallSlot<kCallHudStart, &HudStart>(),
       BattleSceneCallSlot<kCallHudKillTasks, &HudKillTasks>()});
  // The auras of the scene's player 0.
  rex::WriteOperationSlots(gBattleSceneCalls->slots,
                           {BattleSceneCallSlot<kCallBattleSceneLoadCommon, &BattleSceneLoadCommon>(),
                            BattleSceneCallSlot<kCallBattleSceneStep, &BattleSceneStep>(),
                            BattleSceneCallSlot<kCallBattleSceneBindData, &BattleSceneBindData>(),
                            BattleSceneCallSlot<kCallBattleSceneCloseFiles, &BattleSceneCloseFiles>(),
                            BattleSceneCallSlot<kCallScenePlayersInit, &ScenePlayersInit>(),
                            BattleSceneCallSlot<kCallScenePlayersReset, &ScenePlayersReset>(),
                            BattleSceneCallSlot<kCallScenePlayerSetObjectWord, &ScenePlayerSetObjectWord>(),
                            BattleSceneCallSlot<kCallScenePlayerApply, &ScenePlayerApply>(),
                            BattleSceneCallSlot<kCallScenePlayersSetFlag, &ScenePlayersSetFlag>(),
                            BattleSceneCallSlot<kCallScenePlayerSetFloat, &ScenePlayerSetFloat>(),
                            BattleSceneCallSlot<kCallScenePlayerStartTask, &ScenePlayerStartTask>(),
                            BattleSceneCallSlot<kCallScenePlayerSpawn, &ScenePlayerSpawn>(),
                            BattleSceneCallSlot<kCallScenePlayerKillTask, &ScenePlayerKillTask>(),
                            BattleSceneCallSlot<kCallFighterExtraStop, &FighterExtraStop>()});
}
