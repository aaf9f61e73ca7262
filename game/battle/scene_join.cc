#include "game/battle/scene_join.h"

#include "game/battle/battle_control.h"
#include "game/battle/control/battle_load.h"
#include "game/scene/flow/dispatch/scene_modules.h"
#include "rex/cpu/operation_table.h"

void BattleJoinSceneFlow() {
  using rex::Operation;
  rex::WriteOperationSlots(
      gSceneModules->slots,
      {Operation<&BattlePlatformSetup>(kModuleBattlePlatformSetup), Operation<&BattleLoad>(kModuleBattleLoad),
       Operation<&BattleStart>(kModuleBattleStart), Operation<&BattleTeardown>(kModuleBattleTeardown),
       Operation<&BattleSystemsReset>(kModuleBattleSystemsReset), Operation<&HudReset>(kModuleHudReset),
       Operation<&CameraReset>(kModuleCameraReset), Operation<&ComAiReset>(kModuleComAiReset)});
}
