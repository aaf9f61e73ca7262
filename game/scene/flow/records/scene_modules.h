// The entry points of the areas above the scene flow (UI services, event
// scripting, battle, stage and effects, front-end screens) that the flow calls: one guest
// function word per entry, which the owning area fills when the game starts
// (its ...JoinSceneFlow function, which SceneFlowJoin calls). The flow calls an
// entry with CallSceneModule: a word of 0 then names no function, and the call
// logs an error naming the entry, does nothing and gives 0 for an entry with a
// result. The entries that start and release a screen log a line each
// ("screen: ScreenKStart"), so that a log shows which screen runs.
#pragma once

#include <cstdint>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

// The entries in slot order: CALLED(name, signature) for a function the flow
// calls, with the signature it calls it by, and HANDED(name) for one the flow
// hands on as a task update or a callback, which its task or owner calls.
// Each use expands the list with two macros of its own.
#define QVR1_SCENE_MODULES(CALLED, HANDED)                                                                     \
  /* UI services: transitions, the loading indicator and the system dialog. */                                 \
  CALLED(ScreenTransitionInit, void())                                                                         \
  CALLED(ScreenTransitionReset, void())                                                                        \
  CALLED(TransitionStartCover, void(int32_t type, uint32_t done_callback, uint32_t drawing))                   \
  CALLED(TransitionStartCoverSound, void(int32_t type, uint32_t drawing))                                      \
  CALLED(TransitionStartUncover, void(int32_t type, uint32_t done_callback, uint32_t drawing))                 \
  CALLED(TransitionDrawA, void(int32_t frames))                                                                \
  CALLED(DialogReset, void())                                                                                  \
  CALLED(DialogClose, void())                                                                                  \
  /* Gives 1 when the dialog opened. */                                                                        \
  CALLED(DialogOpenForScreen,                                                                                  \
         int32_t(int32_t kind, uint32_t sheet_a, uint32_t sheet_b, uint32_t target, int32_t question))         \
  CALLED(DialogOutcome, int32_t()) /* gDialogOutcome */                                                        \
  CALLED(TransitionStartUncoverFull, void(int32_t type, uint32_t drawing))                                     \
  CALLED(SpriteSheetRelocate, void(uint32_t sheet))                                                            \
  CALLED(DrawListAdd, void(uint32_t callback, uint32_t argument_a, uint32_t argument_b, float depth))          \
  HANDED(DrawListClear)          /* also a task update */                                                      \
  HANDED(DrawListDraw)           /* also a task update */                                                      \
  HANDED(DrawListPositionedDraw) /* a draw-list callback */                                                    \
  /* UI services: the view silhouette pass. */                                                                 \
  CALLED(ViewSetTarget, void(uint32_t light_set, uint32_t view_matrix))                                        \
  CALLED(ViewTargetReset, void())                                                                              \
  CALLED(ViewParamBlockCreate, uint32_t(uint32_t object, uint32_t point)) /* gives the block */                \
  CALLED(ViewRender3D, void(uint32_t blocks, int32_t count))                                                   \
  /* Stage and effect system: the battle-scene module's stage. */                                              \
  CALLED(EffectStageRequest, void(int32_t stage))                                                              \
  CALLED(EffectStageInstall, void())                                                                           \
  CALLED(EffectSystemStart, void(int32_t frozen))                                                              \
  CALLED(EffectSystemStop, void())                                                                             \
  CALLED(EffectSystemRelease, void())                                                                          \
  CALLED(EffectTasksUpdate, void())                                                                            \
  CALLED(EffectFrameBegin, void())                                                                             \
  CALLED(EffectTasksDrawMain, void())                                                                          \
  CALLED(EffectTasksDrawLayers, void())                                                                        \
  CALLED(EffectStageLoadCheck, int32_t()) /* 1 once the stage data is in */                                    \
  /* Stage and effect system: what the battle calls. A word of 0 answers as an */                              \
  /* inactive stage does: height 0.0, no contacts, no fog preset, load check 1. */                             \
  CALLED(EffectStageFilesLoad, void(int32_t stage))                                                            \
  CALLED(EffectSystemRestart, void())                                                                          \
  CALLED(EffectSystemShutdown, void())                                                                         \
  CALLED(EffectKillBattleKinds, void())                                                                        \
  CALLED(EffectStageRelease, void())                                                                           \
  CALLED(EffectFogApplyStage, void())                                                                          \
  CALLED(EffectFogPresetGet, uint32_t()) /* the stage's 20-byte fog preset */                                  \
  CALLED(EffectFogApply, void(uint32_t preset))                                                                \
  CALLED(EffectSpawnTwoPartB, void(uint32_t position, uint32_t direction))                                     \
  CALLED(StageObjectsRespawn, void())                                                                          \
  /* The three stage updates give the ground's height; the query is 0 or a record. */                          \
  CALLED(EffectStageFighterUpdate, float(float x, float z, uint32_t query))                                    \
  CALLED(EffectStageFighterUpdateB, float(float x, float z))                                                   \
  CALLED(EffectStageFighterUpdateC, float(float x, float z))                                                   \
  CALLED(EffectPartsUpdateA, int32_t(uint32_t probe, uint32_t motion, uint32_t flags)) /* contacts */          \
  CALLED(EffectPartsUpdateB, int32_t(uint32_t contact, uint32_t from, uint32_t to))    /* parts met */         \
  CALLED(EffectPartsUpdateC, int32_t(uint32_t from, uint32_t to))                      /* hit records */       \
  CALLED(EffectStageParamGet, void(uint32_t record))                                                           \
  CALLED(EffectStageVectorGet, void(uint32_t vector, uint32_t word))                                           \
  CALLED(EffectStageSixFlagSet, void())                                                                        \
  CALLED(EffectFighterSlotSet, void(int16_t count, uint32_t ids, int32_t player))                              \
  /* The view matrix may be 0. */                                                                              \
  CALLED(EffectMatrixSetup, void(uint32_t out_matrix, uint32_t view_matrix, uint32_t position, uint32_t mode)) \
  /* Event scripting. */                                                                                       \
  CALLED(ScriptContextsInit, void())                                                                           \
  CALLED(EventSceneReset, void())                                                                              \
  CALLED(EventSceneBlockReset, void())                                                                         \
  CALLED(EventSceneStart, void(int32_t event))                                                                 \
  CALLED(EventSceneStartForMode, void())                                                                       \
  CALLED(EventSceneRequestNext, void())                                                                        \
  CALLED(EventSceneSwapSlot, void())                                                                           \
  CALLED(EventSceneSlotRelease, void())                                                                        \
  CALLED(EventSceneRelease, void())                                                                            \
  CALLED(EventResourcesRequest, void())                                                                        \
  CALLED(EventResourcesRelease, void())                                                                        \
  CALLED(EventResourcesReset, void())                                                                          \
  CALLED(ScreenAResourcesLoad, void())                                                                         \
  CALLED(ScreenAResourcesRelease, void())                                                                      \
  CALLED(ScreenM2Prepare, void())                                                                              \
  /* Battle control, HUD and computer opponent. */                                                             \
  CALLED(BattlePlatformSetup, void())                                                                          \
  CALLED(BattleLoad, void(int32_t argument))                                                                   \
  CALLED(BattleStart, void())                                                                                  \
  CALLED(BattleTeardown, void())                                                                               \
  CALLED(BattleSystemsReset, void())                                                                           \
  CALLED(HudReset, void())                                                                                     \
  CALLED(CameraReset, void())                                                                                  \
  CALLED(ComAiReset, void())                                                                                   \
  /* Front-end screens, menu hub screens, options and large menu, scene screens. */                            \
  HANDED(TexturedElementUpdate) /* a task update */                                                            \
  CALLED(PadsClearAll, void())                                                                                 \
  CALLED(SettingsApply, void(uint32_t game_state))                                                             \
  CALLED(SettingsApplyLoaded, void())                                                                          \
  CALLED(FrontMenuLoad, void(int32_t page, int32_t argument))                                                  \
  CALLED(FrontMenuStart, void())                                                                               \
  CALLED(FrontMenuRelease, void())                                                                             \
  CALLED(FrontMenuStateReset, void())                                                                          \
  CALLED(ScreenAStart, void())                                                                                 \
  CALLED(ScreenJLoad, void())                                                                                  \
  CALLED(ScreenJStart, void())                                                                                 \
  CALLED(ScreenJRelease, void())                                                                               \
  CALLED(ScreenJReset, void())                                                                                 \
  CALLED(ScreenKLoad, void())                                                                                  \
  CALLED(ScreenKStart, void())                                                                                 \
  CALLED(ScreenKRelease, void())                                                                               \
  CALLED(ScreenKReset, void())                                                                                 \
  CALLED(ScreenHStart, uint32_t()) /* gives its main task */                                                   \
  CALLED(ScreenHRelease, void())                                                                               \
  CALLED(ScreenHClose, void())                                                                                 \
  CALLED(ScreenHReset, void())                                                                                 \
  CALLED(ScreenGLoad, void())                                                                                  \
  CALLED(ScreenGStart, void())                                                                                 \
  CALLED(ScreenGRelease, void())                                                                               \
  CALLED(ScreenGReset, void())                                                                                 \
  CALLED(BigMenuLoad, void())                                                                                  \
  CALLED(BigMenuStart, void())                                                                                 \
  CALLED(BigMenuRelease, void())                                                                               \
  CALLED(ScreenMLoad, void())                                                                                  \
  CALLED(ScreenMRelease, void())                                                                               \
  CALLED(ScreenMPageAStart, void())                                                                            \
  CALLED(ScreenMPageBStart, void())                                                                            \
  CALLED(ScreenMPageCStart, void())                                                                            \
  CALLED(ScreenMPageDStart, void())                                                                            \
  CALLED(ScreenM2Load, void())                                                                                 \
  CALLED(ScreenM2Release, void())                                                                              \
  CALLED(ScreenM3Release, void())                                                                              \
  CALLED(ScreenMReset, void())                                                                                 \
  CALLED(HubScreenLoad, void())                                                                                \
  CALLED(HubScreenStart, void())                                                                               \
  CALLED(HubScreenRelease, void())                                                                             \
  CALLED(HubScreenReset, void())                                                                               \
  CALLED(HubSubScreensReset, void())                                                                           \
  CALLED(ScreenBReset, void())                                                                                 \
  CALLED(ScreenCReset, void())                                                                                 \
  CALLED(ScreenDReset, void())                                                                                 \
  CALLED(ScreenEReset, void())                                                                                 \
  CALLED(ScreenPLoad, void(int32_t argument))                                                                  \
  CALLED(ScreenPStart, void())                                                                                 \
  CALLED(ScreenPRelease, void())                                                                               \
  CALLED(ScreenPReset, void())                                                                                 \
  CALLED(SkillCardReset, void()) /* [ListWidgetReset] */                                                       \
  CALLED(PanelWidgetReset, void())                                                                             \
  CALLED(SceneFilesLoadA, void())                                                                              \
  CALLED(SceneScreenALoadEntry, void())                                                                        \
  CALLED(SceneScreenAStart, void())                                                                            \
  CALLED(SceneScreenAStartTwin, void())                                                                        \
  CALLED(SceneScreenARelease, void())                                                                          \
  CALLED(SceneScreenAReset, void())                                                                            \
  CALLED(SceneScreenCReset, void())                                                                            \
  CALLED(SceneFilesLoadB, void(int32_t argument))                                                              \
  CALLED(SceneVoiceScreenStart, void())                                                                        \
  CALLED(SceneScreenBRelease, void())                                                                          \
  /* Front-end callbacks the battle hands on: transition drawings and the menu cursor's sound. */              \
  HANDED(SceneFadeDraw)                                                                                        \
  HANDED(BattleEndTransitionDraw)                                                                              \
  HANDED(MenuCursorSoundCallback)

#define QVR1_SCENE_MODULE_SLOT(name, ...) kModule##name,
enum SceneModule : uint32_t { QVR1_SCENE_MODULES(QVR1_SCENE_MODULE_SLOT, QVR1_SCENE_MODULE_SLOT) kSceneModuleCount };
#undef QVR1_SCENE_MODULE_SLOT

using SceneModuleTable = rex::OperationTable<kSceneModuleCount>;
REX_DECLARE_GLOBAL(SceneModuleTable, gSceneModules);

#define QVR1_SCENE_MODULE_NAME(name, ...) #name,
inline constexpr const char* kSceneModuleNames[] = {QVR1_SCENE_MODULES(QVR1_SCENE_MODULE_NAME, QVR1_SCENE_MODULE_NAME)};
#undef QVR1_SCENE_MODULE_NAME

// The signature the flow calls a CALLED entry by; a HANDED entry has none, so
// that calling it, or calling an entry with arguments its signature does not
// take, does not build.
template <SceneModule entry>
struct SceneModuleSignature;
#define QVR1_SCENE_MODULE_SIGNATURE(name, ...) \
  template <>                                  \
  struct SceneModuleSignature<kModule##name> { \
    using Type = __VA_ARGS__;                  \
  };
#define QVR1_SCENE_MODULE_HANDED(name)
QVR1_SCENE_MODULES(QVR1_SCENE_MODULE_SIGNATURE, QVR1_SCENE_MODULE_HANDED)
#undef QVR1_SCENE_MODULE_HANDED
#undef QVR1_SCENE_MODULE_SIGNATURE

// Logs the line of an entry that starts or releases a screen; nothing for the other entries.
void SceneModuleLogScreen(SceneModule entry);

// Calls the entry through its word with the arguments of the entry's signature
// and gives the signature's result.
template <SceneModule entry, typename... Args>
inline auto CallSceneModule(Args... args) {
  SceneModuleLogScreen(entry);
  return rex::JoinedEntry<typename SceneModuleSignature<entry>::Type>::Call(gSceneModules->slots[entry], "scene module",
                                                                            kSceneModuleNames[entry], args...);
}

// The slot of the entry holding Function, which an area's join writes; a
// function whose type is not a CALLED entry's signature does not build.
template <SceneModule entry, auto Function>
rex::OperationSlot SceneModuleSlot() {
  if constexpr (requires { typename SceneModuleSignature<entry>::Type; }) {
    return rex::JoinedOperation<typename SceneModuleSignature<entry>::Type, Function>(entry);
  } else {
    return rex::Operation<Function>(entry);
  }
}
