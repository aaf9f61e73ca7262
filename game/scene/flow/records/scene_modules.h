// The entry points of the areas above the scene flow (UI services, event
// scripting, battle, stage and effects, front-end screens) that the flow calls: one guest
// function word per entry, which the owning area fills when the game starts
// (its ...JoinSceneFlow function, which SceneFlowJoin calls). The flow calls an
// entry through its word with rex::GuestCallIfSet, so a word of 0 names no
// function and the call then does nothing (and gives 0 for an entry with a result).
#pragma once

#include <cstdint>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

enum SceneModule : uint32_t {
  // UI services: transitions, the loading indicator and the system dialog.
  kModuleScreenTransitionInit,
  kModuleScreenTransitionReset,
  kModuleTransitionStartCover,       // (type, done callback, drawing)
  kModuleTransitionStartCoverSound,  // (type, drawing)
  kModuleTransitionStartUncover,     // (type, done callback, drawing)
  kModuleTransitionDrawA,            // (frames)
  kModuleDialogReset,
  kModuleDialogClose,
  kModuleDialogOpenForScreen,         // (kind, sheet A, sheet B, target, question) -> opened
  kModuleDialogOutcome,               // () -> gDialogOutcome
  kModuleTransitionStartUncoverFull,  // (type, drawing)
  kModuleSpriteSheetRelocate,         // (sheet)
  kModuleDrawListAdd,                 // (callback, argument A, argument B, depth)
  kModuleDrawListClear,               // also a task update
  kModuleDrawListDraw,                // also a task update
  kModuleDrawListPositionedDraw,      // a draw-list callback
  // UI services: the view silhouette pass.
  kModuleViewSetTarget,  // (light set, view matrix)
  kModuleViewTargetReset,
  kModuleViewParamBlockCreate,  // (object, point) -> block
  kModuleViewRender3D,          // (blocks, count)
  // Stage and effect system: the battle-scene module's stage.
  kModuleEffectStageRequest,  // (stage)
  kModuleEffectStageInstall,
  kModuleEffectSystemStart,  // (frozen)
  kModuleEffectSystemStop,
  kModuleEffectSystemRelease,
  kModuleEffectTasksUpdate,
  kModuleEffectFrameBegin,
  kModuleEffectTasksDrawMain,
  kModuleEffectTasksDrawLayers,
  kModuleEffectStageLoadCheck,  // () -> 1 once the stage data is in
  // Stage and effect system: what the battle calls. A word of 0 answers as an
  // inactive stage does: height 0.0, no contacts, no fog preset, load check 1.
  kModuleEffectStageFilesLoad,  // (stage)
  kModuleEffectSystemRestart,
  kModuleEffectSystemShutdown,
  kModuleEffectKillBattleKinds,
  kModuleEffectStageRelease,
  kModuleEffectFogApplyStage,
  kModuleEffectFogPresetGet,   // () -> the stage's 20-byte fog preset
  kModuleEffectFogApply,       // (preset)
  kModuleEffectSpawnTwoPartB,  // (position, direction)
  kModuleStageObjectsRespawn,
  kModuleEffectStageFighterUpdate,   // (x, z, query or 0) -> height
  kModuleEffectStageFighterUpdateB,  // (x, z) -> height
  kModuleEffectStageFighterUpdateC,  // (x, z) -> height
  kModuleEffectPartsUpdateA,         // (probe, motion, flags) -> contacts
  kModuleEffectPartsUpdateB,         // (contact record, from, to) -> parts met
  kModuleEffectPartsUpdateC,         // (from, to) -> hit records
  kModuleEffectStageParamGet,        // (record)
  kModuleEffectStageVectorGet,       // (vector, word)
  kModuleEffectStageSixFlagSet,
  kModuleEffectFighterSlotSet,  // (count, ids, player)
  kModuleEffectMatrixSetup,     // (out matrix, view matrix or 0, position, mode)
  // Event scripting.
  kModuleScriptContextsInit,
  kModuleEventSceneReset,
  kModuleEventSceneBlockReset,
  kModuleEventSceneStart,  // (event id)
  kModuleEventSceneStartForMode,
  kModuleEventSceneRequestNext,
  kModuleEventSceneSwapSlot,
  kModuleEventSceneSlotRelease,
  kModuleEventSceneRelease,
  kModuleEventResourcesRequest,
  kModuleEventResourcesRelease,
  kModuleEventResourcesReset,
  kModuleScreenAResourcesLoad,
  kModuleScreenAResourcesRelease,
  kModuleScreenM2Prepare,
  // Battle control, HUD and computer opponent.
  kModuleBattlePlatformSetup,
  kModuleBattleLoad,  // (argument)
  kModuleBattleStart,
  kModuleBattleTeardown,
  kModuleBattleSystemsReset,
  kModuleHudReset,
  kModuleCameraReset,
  kModuleComAiReset,
  // Front-end screens, menu hub screens, options and large menu, scene screens.
  kModuleTexturedElementUpdate,  // a task update
  kModulePadsClearAll,
  kModuleSettingsApply,  // (game-state block)
  kModuleSettingsApplyLoaded,
  kModuleFrontMenuLoad,  // (page, argument)
  kModuleFrontMenuStart,
  kModuleFrontMenuRelease,
  kModuleFrontMenuStateReset,
  kModuleScreenAStart,
  kModuleScreenJLoad,
  kModuleScreenJStart,
  kModuleScreenJRelease,
  kModuleScreenJReset,
  kModuleScreenKLoad,
  kModuleScreenKStart,
  kModuleScreenKRelease,
  kModuleScreenKReset,
  kModuleScreenHStart,
  kModuleScreenHRelease,
  kModuleScreenHClose,
  kModuleScreenHReset,
  kModuleScreenGLoad,
  kModuleScreenGStart,
  kModuleScreenGRelease,
  kModuleScreenGReset,
  kModuleBigMenuLoad,
  kModuleBigMenuStart,
  kModuleBigMenuRelease,
  kModuleScreenMLoad,
  kModuleScreenMRelease,
  kModuleScreenMPageAStart,
  kModuleScreenMPageBStart,
  kModuleScreenMPageCStart,
  kModuleScreenMPageDStart,
  kModuleScreenM2Load,
  kModuleScreenM2Release,
  kModuleScreenM3Release,
  kModuleScreenMReset,
  kModuleHubScreenLoad,
  kModuleHubScreenStart,
  kModuleHubScreenRelease,
  kModuleHubScreenReset,
  kModuleHubSubScreensReset,
  kModuleScreenBReset,
  kModuleScreenCReset,
  kModuleScreenDReset,
  kModuleScreenEReset,
  kModuleScreenPLoad,  // (argument)
  kModuleScreenPStart,
  kModuleScreenPRelease,
  kModuleScreenPReset,
  kModuleSkillCardReset,  // [ListWidgetReset]
  kModulePanelWidgetReset,
  kModuleSceneFilesLoadA,
  kModuleSceneScreenALoadEntry,
  kModuleSceneScreenAStart,
  kModuleSceneScreenAStartTwin,
  kModuleSceneScreenARelease,
  kModuleSceneScreenAReset,
  kModuleSceneScreenCReset,
  kModuleSceneFilesLoadB,  // (argument)
  kModuleSceneVoiceScreenStart,
  kModuleSceneScreenBRelease,
  // Front-end callbacks the battle hands on: transition drawings and the menu cursor's sound.
  kModuleSceneFadeDraw,
  kModuleBattleEndTransitionDraw,
  kModuleMenuCursorSoundCallback,
  kSceneModuleCount
};

using SceneModuleTable = rex::OperationTable<kSceneModuleCount>;
REX_DECLARE_GLOBAL(SceneModuleTable, gSceneModules);
