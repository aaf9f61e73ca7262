/*
 * Connects the stage and effect system to the scene flow: each entry pairs a slot constant of the
 * module table with the function that serves it, and callers go through the table instead of
 * naming the stage code. One routine does the joining in two steps, first the table's slots, then
 * the script commands. It keeps no state of its own; the results land in the shared table and in
 * what the command fill writes.
 */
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

// Needs gSceneModules to be in place, because the slots are written through it, and has to run
// before the first call through one of these slots. Nothing is returned, so the caller gets no
// sign of success or failure.
void StageJoinSceneFlow() {
  // Slot and function are tied together as template arguments, so a pairing is fixed at compile
  // time. The names do not always match: kModuleEffectPartsUpdateA, B and C hold StageHitPoint,
  // StageHitSegmentNearest and StageHitSegment in that order, so go by the function, not the
  // slot's name, to learn what a caller reaches.
  rex::WriteOperationSlots(gSceneModules->slots,
                           {SceneModuleSlot<kModuleEffectStageRequest, &EffectStageRequest>(),
                            SceneModuleSlot<kModuleEffectStageInstall, &EffectStageInstall>(),
                            SceneModuleSlot<kModuleEffectSystemStart, &EffectSystemStart>(),
                            SceneModuleSlot<kModuleEffectSystemStop, &EffectSystemStop>(),
                            SceneModuleSlot<kModuleEffectSystemRelease, &EffectSystemRelease>(),
                            SceneModuleSlot<kModuleEffectTasksUpdate, &EffectTasksUpdate>(),
                            SceneModuleSlot<kModuleEffectFrameBegin, &EffectFrameBegin>(),
                            SceneModuleSlot<kModuleEffectTasksDrawMain, &EffectTasksDrawMain>(),
                            SceneModuleSlot<kModuleEffectTasksDrawLayers, &EffectTasksDrawLayers>(),
                            SceneModuleSlot<kModuleEffectStageLoadCheck, &EffectStageLoadCheck>(),
                            SceneModuleSlot<kModuleEffectStageFilesLoad, &EffectStageFilesLoad>(),
                            SceneModuleSlot<kModuleEffectSystemRestart, &EffectSystemRestart>(),
                            SceneModuleSlot<kModuleEffectSystemShutdown, &EffectSystemShutdown>(),
                            SceneModuleSlot<kModuleEffectKillBattleKinds, &EffectKillBattleKinds>(),
                            SceneModuleSlot<kModuleEffectStageRelease, &EffectStageRelease>(),
                            SceneModuleSlot<kModuleEffectFogApplyStage, &EffectFogApplyStage>(),
                            SceneModuleSlot<kModuleEffectFogPresetGet, &EffectFogPresetGet>(),
                            SceneModuleSlot<kModuleEffectFogApply, &EffectFogApply>(),
                            SceneModuleSlot<kModuleStageObjectsRespawn, &StageObjectsRespawn>(),
                            SceneModuleSlot<kModuleEffectStageParamGet, &EffectStageParamGet>(),
                            SceneModuleSlot<kModuleEffectStageVectorGet, &EffectStageVectorGet>(),
                            SceneModuleSlot<kModuleEffectStageSixFlagSet, &EffectStageSixFlagSet>(),
                            SceneModuleSlot<kModuleEffectFighterSlotSet, &EffectFighterSlotSet>(),
                            SceneModuleSlot<kModuleEffectMatrixSetup, &EffectMatrixSetup>(),
                            SceneModuleSlot<kModuleEffectStageFighterUpdate, &EffectStageFighterUpdate>(),
                            SceneModuleSlot<kModuleEffectStageFighterUpdateB, &EffectStageFighterUpdateB>(),
                            SceneModuleSlot<kModuleEffectStageFighterUpdateC, &EffectStageFighterUpdateC>(),
                            SceneModuleSlot<kModuleEffectPartsUpdateA, &StageHitPoint>(),
                            SceneModuleSlot<kModuleEffectPartsUpdateB, &StageHitSegmentNearest>(),
                            SceneModuleSlot<kModuleEffectPartsUpdateC, &StageHitSegment>(),
                            SceneModuleSlot<kModuleEffectSpawnTwoPartB, &EffectSpawnTwoPartB>()});
  // The script commands are not module slots, so the write above does not cover them.
  StageScriptCommandsFill();
}
