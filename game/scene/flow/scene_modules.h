// The entry points of the areas above the scene flow (UI services, event
// scripting, battle, front-end screens) that the flow calls: one guest
// function word per entry, which the owning area fills when the game starts
// (its SceneModules... join function). A word of 0 names no function: the
// call then does nothing. Every call is a step named after the entry
// (game/core/steps/step_watch.h).
#pragma once

#include <cstdint>

#include "game/core/steps/step_watch.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

enum SceneModule : uint32_t {
  // UI services: transitions, the loading indicator and the system dialog.
  kModuleScreenTransitionInit,
  kModuleScreenTransitionReset,
  kModuleTransitionStartCover,       // (type, done callback, drawing)
  kModuleTransitionStartCoverSound,  // (type, drawing)
  kModuleTransitionDrawA,            // (frames)
  kModuleDialogReset,
  // Event scripting.
  kModuleScriptContextsInit,
  kModuleEventSceneReset,
  kModuleEventSceneBlockReset,
  kModuleEventSceneStartForMode,
  kModuleEventSceneRequestNext,
  kModuleEventSceneSwapSlot,
  kModuleEventResourcesRequest,
  kModuleEventResourcesReset,
  // Battle control, HUD and computer opponent.
  kModuleBattlePlatformSetup,
  kModuleBattleLoad,  // (argument)
  kModuleBattleSystemsReset,
  kModuleHudReset,
  kModuleCameraReset,
  kModuleComAiReset,
  // Front-end screens, menu hub screens, options and large menu, scene screens.
  kModulePadsClearAll,
  kModuleSettingsApply,  // (game-state block)
  kModuleFrontMenuStart,
  kModuleFrontMenuStateReset,
  kModuleScreenAStart,
  kModuleScreenJLoad,
  kModuleScreenJStart,
  kModuleScreenJReset,
  kModuleScreenKLoad,
  kModuleScreenKStart,
  kModuleScreenKReset,
  kModuleScreenHStart,
  kModuleScreenHRelease,
  kModuleScreenHReset,
  kModuleScreenGLoad,
  kModuleScreenGStart,
  kModuleScreenGReset,
  kModuleScreenMPageAStart,
  kModuleScreenMPageDStart,
  kModuleScreenMReset,
  kModuleHubScreenReset,
  kModuleHubSubScreensReset,
  kModuleScreenBReset,
  kModuleScreenCReset,
  kModuleScreenDReset,
  kModuleScreenEReset,
  kModuleScreenPReset,
  kModuleListWidgetReset,
  kModulePanelWidgetReset,
  kModuleSceneFilesLoadA,
  kModuleSceneScreenAStart,
  kModuleSceneScreenAReset,
  kModuleSceneScreenCReset,
  kSceneModuleCount
};

using SceneModuleTable = rex::OperationTable<kSceneModuleCount>;
REX_DECLARE_GLOBAL(SceneModuleTable, gSceneModules);

// Calls the entry Name of the module table with the arguments, as a step named Name.
#define QVR1_SCENE_MODULE(Name, ...) \
  QVR1_STEP_THROUGH(Name, gSceneModules->slots[kModule##Name] __VA_OPT__(, ) __VA_ARGS__)
