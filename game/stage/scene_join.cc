#include "game/stage/scene_join.h"

#include "game/scene/flow/records/scene_modules.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_loading.h"
#include "game/stage/control/stage_script_commands.h"
#include "game/stage/hits/stage_hit_queries.h"
#include "game/stage/hits/stage_surfaces.h"
#include "game/stage/objects/effect_burst.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/passes/effect_fog.h"
#include "rex/cpu/operation_table.h"

void StageJoinSceneFlow() {
  using rex::Operation;
  rex::WriteOperationSlots(gSceneModules->slots,
                           {Operation<&EffectStageRequest>(kModuleEffectStageRequest),
                            Operation<&EffectStageInstall>(kModuleEffectStageInstall),
                            Operation<&EffectSystemStart>(kModuleEffectSystemStart),
                            Operation<&EffectSystemStop>(kModuleEffectSystemStop),
                            Operation<&EffectSystemRelease>(kModuleEffectSystemRelease),
                            Operation<&EffectTasksUpdate>(kModuleEffectTasksUpdate),
                            Operation<&EffectFrameBegin>(kModuleEffectFrameBegin),
                            Operation<&EffectTasksDrawMain>(kModuleEffectTasksDrawMain),
                            Operation<&EffectTasksDrawLayers>(kModuleEffectTasksDrawLayers),
                            Operation<&EffectStageLoadCheck>(kModuleEffectStageLoadCheck),
                            Operation<&EffectStageFilesLoad>(kModuleEffectStageFilesLoad),
                            Operation<&EffectSystemRestart>(kModuleEffectSystemRestart),
                            Operation<&EffectSystemShutdown>(kModuleEffectSystemShutdown),
                            Operation<&EffectKillBattleKinds>(kModuleEffectKillBattleKinds),
                            Operation<&EffectStageRelease>(kModuleEffectStageRelease),
                            Operation<&EffectFogApplyStage>(kModuleEffectFogApplyStage),
                            Operation<&EffectFogPresetGet>(kModuleEffectFogPresetGet),
                            Operation<&EffectFogApply>(kModuleEffectFogApply),
                            Operation<&StageObjectsRespawn>(kModuleStageObjectsRespawn),
                            Operation<&EffectStageParamGet>(kModuleEffectStageParamGet),
                            Operation<&EffectStageVectorGet>(kModuleEffectStageVectorGet),
                            Operation<&EffectStageSixFlagSet>(kModuleEffectStageSixFlagSet),
                            Operation<&EffectFighterSlotSet>(kModuleEffectFighterSlotSet),
                            Operation<&EffectMatrixSetup>(kModuleEffectMatrixSetup),
                            Operation<&EffectStageFighterUpdate>(kModuleEffectStageFighterUpdate),
                            Operation<&EffectStageFighterUpdateB>(kModuleEffectStageFighterUpdateB),
                            Operation<&EffectStageFighterUpdateC>(kModuleEffectStageFighterUpdateC),
                            Operation<&StageHitPoint>(kModuleEffectPartsUpdateA),
                            Operation<&StageHitSegmentNearest>(kModuleEffectPartsUpdateB),
                            Operation<&StageHitSegment>(kModuleEffectPartsUpdateC),
                            Operation<&EffectSpawnTwoPartB>(kModuleEffectSpawnTwoPartB)});
  StageScriptCommandsFill();
}
