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
#include "game/sound/stream_channels.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(rex::be<int32_t>, gSceneDispatchMark);

namespace {

constexpr int32_t kEverySound = -1;
constexpr int32_t kStopSoundMode = 1;
constexpr int32_t kCoverType = 10;
constexpr int32_t kCoverTypeScreenH = 1;

// Waits for the renderer's decompression worker, then frees the buffer it
// held, so that the pool can be reset under no running job.
void ReleaseDecompressBuffer() {
  const uint32_t worker = PlatformRenderer() + offsetof(Renderer, decompress_worker);
  if (QVR1_STEP(DecompressWorkerWait, worker, kDecompressWaitMs) == 0) {
    rex::log::Get("scene").error("the decompression worker did not finish within {} ms; its buffer is left to it",
                                 kDecompressWaitMs);
    return;
  }
  DecompressWorker& record = *rex::GuestPtr<DecompressWorker>(worker);
  if (record.source == 0) return;
  PoolFree(record.source);
  record.source = 0;
}

void Teardown() {
  const uint32_t work = SystemWorkBlock();
  QVR1_SCENE_MODULE(PadsClearAll);
  QVR1_SCENE_MODULE(EventSceneReset);
  QVR1_SCENE_MODULE(ScreenJReset);
  QVR1_SCENE_MODULE(SceneScreenAReset);
  QVR1_SCENE_MODULE(SceneScreenAReset);
  QVR1_SCENE_MODULE(ScreenKReset);
  QVR1_SCENE_MODULE(ScreenHReset);
  QVR1_SCENE_MODULE(BattleSystemsReset);
  QVR1_SCENE_MODULE(HudReset);
  QVR1_SCENE_MODULE(CameraReset);
  QVR1_STEP(BattleSceneReset);
  QVR1_SCENE_MODULE(DialogReset);
  QVR1_SCENE_MODULE(HubScreenReset);
  QVR1_SCENE_MODULE(ScreenDReset);
  QVR1_SCENE_MODULE(ScreenBReset);
  QVR1_SCENE_MODULE(ScreenEReset);
  QVR1_SCENE_MODULE(HubSubScreensReset);
  QVR1_SCENE_MODULE(ScreenCReset);
  QVR1_SCENE_MODULE(ScreenPReset);
  QVR1_SCENE_MODULE(SkillCardReset);
  QVR1_SCENE_MODULE(PanelWidgetReset);
  QVR1_STEP(FlowScreenReset);
  QVR1_SCENE_MODULE(ScreenGReset);
  QVR1_SCENE_MODULE(ComAiReset);
  QVR1_SCENE_MODULE(SceneScreenCReset);
  QVR1_SCENE_MODULE(EventResourcesReset);
  QVR1_SCENE_MODULE(EventSceneBlockReset);
  QVR1_SCENE_MODULE(ScreenMReset);
  QVR1_STEP(StreamStop, kEveryChannel);
  QVR1_STEP(SoundCommandKillBank, kSceneEndKilledBank);
  QVR1_STEP(SoundCommandStopSound, 0, kEverySound, kStopSoundMode);
  QVR1_STEP(SoundCommandStopBank, kEveryBank);
  QVR1_STEP(StreamChannelsReset);
  QVR1_STEP(LoaderCloseAll, 0);
  QVR1_STEP(LoaderReset, 0);
  QVR1_STEP(LoaderCloseParked, 1);
  QVR1_STEP(MessageRecordReset, rex::GuestAddressOf(&SystemWorkMessageWindow(work)));
  QVR1_STEP(SystemWorkListReleaseAll, work);
  QVR1_STEP(PrimDestroyAll, rex::GuestAddressOf(&SystemWorkAt(work).prim_group));
  ReleaseDecompressBuffer();
  QVR1_STEP(PoolReset);
  QVR1_STEP(TaskKillPriorityRange, kTaskPriorityDispatchLow, kTaskPriorityDispatchHigh, 0u);
  QVR1_STEP(SceneLightPoolInit);
  QVR1_SCENE_MODULE(ScriptContextsInit);
  QVR1_SCENE_MODULE(ScreenTransitionReset);
}

void ClearFlowWords() {
  *gSceneRequest = kNoScene;
  *gScenePending = kNoScene;
  gGameState->interrupt = 0;
  *gFlowTransitionDone = 0;
  gGameState->flow_flag = 0;
}

// The scene and game mode an entry runs in, then its entry state.
void Enter(int32_t scene, int32_t game_mode, uint32_t state) {
  gGameState->current_scene = scene;
  gGameState->game_mode = game_mode;
  FlowSetState(state);
}

void StartEntry(int32_t scene) {
  switch (scene) {
    case 0:
      FlowStartFirstScreen();
      break;
    case 3:
      QVR1_SCENE_MODULE(SceneFilesLoadA);
      FlowSetRenderMode(FlowRenderMode::kScreen);
      gGameState->flow_flag = 0;
      QVR1_SCENE_MODULE(SceneScreenAStart);
      Enter(3, 0, rex::GuestAddressOfFunction<&FlowSceneScreenAWait>());
      break;
    case 5:
      QVR1_SCENE_MODULE(ScreenKLoad);
      QVR1_STEP(SceneGoScreenK);
      QVR1_SCENE_MODULE(TransitionStartCoverSound, kCoverType, kNoDrawing);
      Enter(5, 0, rex::GuestAddressOfFunction<&FlowScreenKWait>());
      break;
    case 6:
      QVR1_SCENE_MODULE(ScreenHRelease);
      QVR1_STEP(SceneGoScreenH);
      QVR1_SCENE_MODULE(TransitionStartCoverSound, kCoverTypeScreenH, kNoDrawing);
      Enter(6, 1, rex::GuestAddressOfFunction<&FlowM1ScreenHWait>());
      break;
    case 7:
      QVR1_SCENE_MODULE(TransitionStartCoverSound, kCoverType, kNoDrawing);
      gGameState->game_mode = 1;
      *gSceneRequest = 7;
      FlowSetState(rex::GuestAddressOfFunction<&FlowM1FlowScreenDone>());
      QVR1_SCENE_MODULE(EventSceneStartForMode);
      FlowSetRenderMode(FlowRenderMode::kEvent);
      gGameState->flow_flag = 1;
      QVR1_SCENE_MODULE(EventSceneRequestNext);
      break;
    case 12:
      QVR1_SCENE_MODULE(ScreenGLoad);
      QVR1_STEP(SceneGoScreenG);
      Enter(12, 1, rex::GuestAddressOfFunction<&FlowM1ScreenGWait>());
      break;
    case 25:
      QVR1_SCENE_MODULE(TransitionStartCoverSound, kCoverType, kNoDrawing);
      QVR1_SCENE_MODULE(EventResourcesRequest);
      QVR1_STEP(SceneGoScreenM1);
      Enter(25, 5, rex::GuestAddressOfFunction<&FlowM5ScreenM1Wait>());
      break;
    default:
      return;
  }
  *gFlowSignal = 0;
}

}  // namespace

void SceneDispatch(int32_t scene) {
  rex::log::Get("scene").info("scene flow: switch to scene {}", scene);
  gGameState->dispatch_word = 0;
  *gSceneDispatchMark = -1;
  Teardown();
  ClearFlowWords();
  StartEntry(scene);
}

REX_FUNC(SceneDispatch);
