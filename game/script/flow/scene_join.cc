#include "game/script/flow/scene_join.h"

#include "game/scene/flow/records/scene_modules.h"
#include "game/script/engine/script_context.h"
#include "game/script/flow/event_resources.h"
#include "game/script/scenes/event_scenes.h"
#include "rex/cpu/operation_table.h"

void ScriptJoinSceneFlow() {
  using rex::Operation;
  rex::WriteOperationSlots(
      gSceneModules->slots,
      {Operation<&ScriptContextsInit>(kModuleScriptContextsInit), Operation<&EventSceneReset>(kModuleEventSceneReset),
       Operation<&EventResourcesClearB>(kModuleEventSceneBlockReset),
       Operation<&EventSceneStart>(kModuleEventSceneStart),
       Operation<&EventSceneStartForMode>(kModuleEventSceneStartForMode),
       Operation<&EventSceneRequestNext>(kModuleEventSceneRequestNext),
       Operation<&EventSceneSwapSlot>(kModuleEventSceneSwapSlot),
       Operation<&EventSceneEnd>(kModuleEventSceneSlotRelease), Operation<&EventSceneRelease>(kModuleEventSceneRelease),
       Operation<&EventResourcesRequest>(kModuleEventResourcesRequest),
       Operation<&EventResourcesRelease>(kModuleEventResourcesRelease),
       Operation<&EventResourcesClear>(kModuleEventResourcesReset),
       Operation<&ScreenAResourcesRequest>(kModuleScreenAResourcesLoad),
       Operation<&ScreenAResourcesRelease>(kModuleScreenAResourcesRelease),
       Operation<&EventResourcesRequestB>(kModuleScreenM2Prepare)});
}
