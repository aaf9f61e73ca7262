/*
 * Replaces whatever is running with one entry scene in three stages: teardown, clearing of the
 * flow words, then the start of the new scene. The stages cannot be swapped, since the start loads
 * into the pool that the teardown empties and may set words that the clearing wipes. The flow task
 * itself survives and receives the entry state as its new update.
 */
#include "game/scene/flow_control/scene_dispatch.h"

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/core/tasks/task_priorities.h"
#include "game/model/light/scene_lights.h"
#include "game/model/message/message_window.h"
#include "game/platform/decompress/decompress_worker.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/render/effect/prim_group.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/resource_lists.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/flow/constants.h"
#include "game/scene/flow/dispatch/render_modes.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/scene/flow_control/chain/chain_states.h"
#include "game/scene/flow_control/flow_states.h"
#include "game/scene/flow_control/scene_go.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "game/services/loader/loader.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(rex::be<int32_t>, gSceneDispatchMark);

namespace {

// Scenes 5, 7 and 25 start the cover with this type, scene 6 with the one below; scenes 0, 3 and
// 12 start none here.
constexpr int32_t kCoverType = 10;
constexpr int32_t kCoverTypeScreenH = 1;

// Waits for the renderer's decompression worker, then frees the buffer it
// held, so that the pool can be reset under no running job.
void ReleaseDecompressBuffer() {
  // The worker is embedded in the renderer, so its address is the renderer's plus the member
  // offset.
  const uint32_t worker = PlatformRenderer() + offsetof(Renderer, decompress_worker);
  // Zero means the wait timed out. The buffer is then not freed, because the worker may still be
  // reading it.
  if (QVR1_STEP(DecompressWorkerWait, worker, kDecompressWaitMs) == 0) {
    rex::log::Get("scene").error("the decompression worker did not finish within {} ms; its buffer is left to it",
                                 kDecompressWaitMs);
    return;
  }
  DecompressWorker& record = *rex::GuestPtr<DecompressWorker>(worker);
  if (record.source == 0) return;
  PoolFree(record.source);
  // Cleared after the free, so the next dispatch finds 0 and does not free the same buffer twice.
  record.source = 0;
}

// Scene modules are reset first, while the loader, pool and tasks they may refer to still exist.
// Sound, loader, messages and primitives follow, then the pool and the task range, and last the
// services that the next scene expects to find ready.
void Teardown() {
  const uint32_t work = SystemWorkBlock();
  CallSceneModule(kModulePadsClearAll);
  CallSceneModule(kModuleEventSceneReset);
  CallSceneModule(kModuleScreenJReset);
  CallSceneModule(kModuleSceneScreenAReset);
  CallSceneModule(kModuleSceneScreenAReset);
  CallSceneModule(kModuleScreenKReset);
  CallSceneModule(kModuleScreenHReset);
  CallSceneModule(kModuleBattleSystemsReset);
  CallSceneModule(kModuleHudReset);
  CallSceneModule(kModuleCameraReset);
  QVR1_STEP(BattleSceneReset);
  CallSceneModule(kModuleDialogReset);
  CallSceneModule(kModuleHubScreenReset);
  CallSceneModule(kModuleScreenDReset);
  CallSceneModule(kModuleScreenBReset);
  CallSceneModule(kModuleScreenEReset);
  CallSceneModule(kModuleHubSubScreensReset);
  CallSceneModule(kModuleScreenCReset);
  CallSceneModule(kModuleScreenPReset);
  CallSceneModule(kModuleSkillCardReset);
  CallSceneModule(kModulePanelWidgetReset);
  QVR1_STEP(FlowScreenReset);
  CallSceneModule(kModuleScreenGReset);
  CallSceneModule(kModuleComAiReset);
  CallSceneModule(kModuleSceneScreenCReset);
  CallSceneModule(kModuleEventResourcesReset);
  CallSceneModule(kModuleEventSceneBlockReset);
  CallSceneModule(kModuleScreenMReset);
  // Sound is silenced before the stream channels are reset, so no voice is left playing from a
  // channel that is being cleared.
  SoundSilenceEverything();
  QVR1_STEP(StreamChannelsReset);
  LoaderCloseAll(0);
  LoaderReset(0);
  LoaderCloseParked(1);
  MessageRecordReset(rex::GuestAddressOf(&SystemWorkMessageWindow(work)));
  SystemWorkListReleaseAll(work);
  PrimDestroyAll(rex::GuestAddressOf(&SystemWorkAt(work).prim_group));
  // Has to come before PoolReset, since it frees a pool block and waits for a job that may still
  // use it.
  ReleaseDecompressBuffer();
  PoolReset();
  // The flow task has priority 0, below this range, so the task that is running this very dispatch
  // is not killed.
  TaskKillPriorityRange(kTaskPriorityDispatchLow, kTaskPriorityDispatchHigh, 0u);
  SceneLightPoolInit();
  CallSceneModule(kModuleScriptContextsInit);
  CallSceneModule(kModuleScreenTransitionReset);
}

// Clearing the interrupt keeps FlowPendingCheck from dispatching the same scene again on the next
// update. Old requests go too, so the entry state does not act on a choice made in the previous
// scene.
void ClearFlowWords() {
  *gSceneRequest = kNoScene;
  *gScenePending = kNoScene;
  gGameState->interrupt = 0;
  *gFlowTransitionDone = 0;
  *gFlowSceneRefusal = FlowSceneRefusal{};
  gGameState->flow_flag = 0;
}

// The scene and game mode an entry runs in, then its entry state.
void Enter(int32_t scene, int32_t game_mode, uint32_t state) {
  gGameState->current_scene = scene;
  gGameState->game_mode = game_mode;
  FlowSetState(state);
}

// The cases share a pattern of load, go or start, then Enter, with the state stored last. Scene
// and mode are paired here: 6 and 12 run in mode 1, 25 in mode 5, and 3 and 5 in mode 0.
void StartEntry(int32_t scene) {
  switch (scene) {
    case 0:
      FlowStartFirstScreen();
      break;
    case 3:
      CallSceneModule(kModuleSceneFilesLoadA);
      FlowSetRenderMode(FlowRenderMode::kScreen);
      gGameState->flow_flag = 0;
      CallSceneModule(kModuleSceneScreenAStart);
      Enter(3, 0, rex::GuestAddressOfFunction<&FlowSceneScreenAWait>());
      break;
    case 5:
      CallSceneModule(kModuleScreenKLoad);
      QVR1_STEP(SceneGoScreenK);
      CallSceneModule(kModuleTransitionStartCoverSound, kCoverType, kNoDrawing);
      Enter(5, 0, rex::GuestAddressOfFunction<&FlowScreenKWait>());
      break;
    case 6:
      CallSceneModule(kModuleScreenHRelease);
      QVR1_STEP(SceneGoScreenH);
      CallSceneModule(kModuleTransitionStartCoverSound, kCoverTypeScreenH, kNoDrawing);
      Enter(6, 1, rex::GuestAddressOfFunction<&FlowM1ScreenHWait>());
      break;
    // Differs from the other cases by entering at a done state instead of a wait state. That state
    // needs a request to act on, so 7 is written by hand, after ClearFlowWords has emptied the
    // word. Enter is not used, so current_scene keeps its previous value, and the event is started
    // after the state is stored.
    case 7:
      CallSceneModule(kModuleTransitionStartCoverSound, kCoverType, kNoDrawing);
      gGameState->game_mode = 1;
      *gSceneRequest = 7;
      FlowSetState(rex::GuestAddressOfFunction<&FlowM1FlowScreenDone>());
      CallSceneModule(kModuleEventSceneStartForMode);
      FlowSetRenderMode(FlowRenderMode::kEvent);
      gGameState->flow_flag = 1;
      CallSceneModule(kModuleEventSceneRequestNext);
      break;
    case 12:
      CallSceneModule(kModuleScreenGLoad);
      QVR1_STEP(SceneGoScreenG);
      Enter(12, 1, rex::GuestAddressOfFunction<&FlowM1ScreenGWait>());
      break;
    case 25:
      CallSceneModule(kModuleTransitionStartCoverSound, kCoverType, kNoDrawing);
      CallSceneModule(kModuleEventResourcesRequest);
      QVR1_STEP(SceneGoScreenM1);
      Enter(25, 5, rex::GuestAddressOfFunction<&FlowM5ScreenM1Wait>());
      break;
    // Returns before the signal is cleared. For a number such as 4 the flow task keeps its state,
    // and current_scene and game_mode stay unchanged.
    default:
      return;
  }
  *gFlowSignal = 0;
}

}  // namespace

// The words are cleared after the teardown, so anything a module's reset writes to them is
// discarded, and before StartEntry, whose scene 7 case stores a new request.
void SceneDispatch(int32_t scene) {
  rex::log::Get("scene").info("scene flow: switch to scene {}", scene);
  gGameState->dispatch_word = 0;
  *gSceneDispatchMark = -1;
  Teardown();
  ClearFlowWords();
  StartEntry(scene);
}

REX_FUNC(SceneDispatch);
