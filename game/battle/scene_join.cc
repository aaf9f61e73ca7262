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

void BattleJoinSceneFlow() {
  using rex::Operation;
  rex::WriteOperationSlots(
      gSceneModules->slots,
      {Operation<&BattlePlatformSetup>(kModuleBattlePlatformSetup), Operation<&BattleLoad>(kModuleBattleLoad),
       Operation<&BattleStart>(kModuleBattleStart), Operation<&BattleTeardown>(kModuleBattleTeardown),
       Operation<&BattleSystemsReset>(kModuleBattleSystemsReset), Operation<&HudReset>(kModuleHudReset),
       Operation<&CameraReset>(kModuleCameraReset), Operation<&ComAiReset>(kModuleComAiReset)});
  // The battle scene raises an event with one value, which goes to word 0.
  rex::WriteOperationSlots(gBattleSceneCalls->slots, {Operation<&BattleRaiseEventValue>(kCallBattleRaiseEvent),
                                                      Operation<&BattleGetSubMode>(kCallBattleGetSubMode),
                                                      Operation<&LightSetApply>(kCallLightSetApply)});
  rex::WriteOperationSlots(
      gBattleSceneCalls->slots,
      {Operation<&BattleInterfaceInit>(kCallBattleInterfaceInit),
       Operation<&BattleInterfaceTerm>(kCallBattleInterfaceTerm), Operation<&HudLoadResources>(kCallHudLoadResources),
       Operation<&HudStart>(kCallHudStart), Operation<&HudKillTasks>(kCallHudKillTasks)});
  // The auras of the scene's player 0.
  rex::WriteOperationSlots(
      gBattleSceneCalls->slots,
      {Operation<&BattleSceneLoadCommon>(kCallBattleSceneLoadCommon), Operation<&BattleSceneStep>(kCallBattleSceneStep),
       Operation<&BattleSceneBindData>(kCallBattleSceneBindData),
       Operation<&BattleSceneCloseFiles>(kCallBattleSceneCloseFiles),
       Operation<&ScenePlayersInit>(kCallScenePlayersInit), Operation<&ScenePlayersReset>(kCallScenePlayersReset),
       Operation<&ScenePlayerSetObjectWord>(kCallScenePlayerSetObjectWord),
       Operation<&ScenePlayerApply>(kCallScenePlayerApply), Operation<&ScenePlayersSetFlag>(kCallScenePlayersSetFlag),
       Operation<&ScenePlayerSetFloat>(kCallScenePlayerSetFloat),
       Operation<&ScenePlayerStartTask>(kCallScenePlayerStartTask), Operation<&ScenePlayerSpawn>(kCallScenePlayerSpawn),
       Operation<&ScenePlayerKillTask>(kCallScenePlayerKillTask), Operation<&FighterExtraStop>(kCallFighterExtraStop)});
}
