/*
 * Publishes the event scripting functions in the scene flow's module table, so that the flow can
 * call them through its slots. This has to happen before the flow uses one of these slots; running
 * it again writes the same entries.
 */
#include "game/script/flow/scene_join.h"

#include "game/scene/flow/records/scene_modules.h"
#include "game/script/engine/script_context.h"
#include "game/script/flow/event_resources.h"
#include "game/script/scenes/event_scenes.h"
#include "rex/cpu/operation_table.h"

void ScriptJoinSceneFlow() {
  // Each entry pairs a slot with its function, and the two names can differ:
  // kModuleEventSceneBlockReset leads to EventResourcesClearB, and kModuleEventSceneSlotRelease to
  // EventSceneEnd. For the first page's block, the release slot gives resources back, while the
  // reset slot just overwrites the words.
  rex::WriteOperationSlots(gSceneModules->slots,
                           {SceneModuleSlot<kModuleScriptContextsInit, &ScriptContextsInit>(),
                            SceneModuleSlot<kModuleEventSceneReset, &EventSceneReset>(),
                            SceneModuleSlot<kModuleEventSceneBlockReset, &EventResourcesClearB>(),
                            SceneModuleSlot<kModuleEventSceneStart, &EventSceneStart>(),
                            SceneModuleSlot<kModuleEventSceneStartForMode, &EventSceneStartForMode>(),
                            SceneModuleSlot<kModuleEventSceneRequestNext, &EventSceneRequestNext>(),
                            SceneModuleSlot<kModuleEventSceneSwapSlot, &EventSceneSwapSlot>(),
                            SceneModuleSlot<kModuleEventSceneSlotRelease, &EventSceneEnd>(),
                            SceneModuleSlot<kModuleEventSceneRelease, &EventSceneRelease>(),
                            SceneModuleSlot<kModuleEventResourcesRequest, &EventResourcesRequest>(),
                            SceneModuleSlot<kModuleEventResourcesRelease, &EventResourcesRelease>(),
                            SceneModuleSlot<kModuleEventResourcesReset, &EventResourcesClear>(),
                            SceneModuleSlot<kModuleScreenAResourcesLoad, &ScreenAResourcesRequest>(),
                            SceneModuleSlot<kModuleScreenAResourcesRelease, &ScreenAResourcesRelease>(),
                            SceneModuleSlot<kModuleScreenM2Prepare, &EventResourcesRequestB>()});
}
