#include <cstddef>
#include <cstring>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/battle_scene/battle_scene_phases.h"
#include "game/scene/battle_scene/battle_scene_tasks.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/constants.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "game/scene/battle_scene/rotation_detector.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/spin_gauge/spin_gauge.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "game/scene/battle_scene/stage/scene_stage.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/scene/battle_scene/steer/scene_steer.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kMaxRetries = 5;
constexpr int32_t kMusicChannel = 0;
constexpr int32_t kMusicStream = 62;
constexpr int32_t kCueBank = 1;
constexpr uint32_t kFirstCueTag = 0x10840010;
constexpr uint16_t kLightAGroups = 0x0103;
constexpr uint16_t kLightBGroupsCleared = 0x0132;
constexpr uint16_t kLightBGroups = 0x0122;
// The node positions of slot 1 that the scene players take: all twenty, and entries 4 and 5.
constexpr int32_t kSlotVectorA = 4;
constexpr int32_t kSlotVectorB = 5;

Vec4 WithW(Vec4 v, float w) {
  v.w = w;
  return v;
}

void LightTheScene(BattleSceneWork& work) {
  const uint32_t record = SceneGetSelectedRecord();
  const StageLightRecord* stage = rex::GuestPtr<StageLightRecord>(record);
  const Vec4 colour = record != 0u ? stage->colour : Vec4{};
  const uint32_t a = SceneLightAlloc();
  if (a != 0u) {
    SceneLight& light = *rex::GuestPtr<SceneLight>(a);
    if (record != 0u) light.direction = stage->direction;
    light.colour = WithW(colour, kBattleSceneLightAColourW);
    light.type = 0;
    light.flags = static_cast<uint16_t>(light.flags | kLightAGroups);
  }
  work.light_a = a;
  const uint32_t b = SceneLightAlloc();
  if (b != 0u) {
    SceneLight& light = *rex::GuestPtr<SceneLight>(b);
    light.falloff_start = 0.0f;
    light.type = 1;
    light.falloff_end = kBattleSceneLightBFloat56;
    light.colour = WithW(colour, kBattleSceneLightBColourW);
    light.flags = static_cast<uint16_t>((light.flags & ~kLightBGroupsCleared) | kLightBGroups);
  }
  work.light_b = b;
}

void StartDefaults(BattleSceneWork& work) {
  work.time_step = 0.0f;
  work.paused = 0;
  work.ready = 0;
  BattleSceneRotationReset();
  work.frames_since_rotation = 0;
  for (BattleInterfacePart& part : work.interface_record.parts) {
    part.gauge = kBattleSceneFullGauge;
    part.second_value = 0;
  }
  work.interface_record.time_display = kBattleSceneTimeDisplay;
  std::memset(work.vibration_program, 0, sizeof(work.vibration_program));
}

void StartScenePlayers(const BattleSceneWork& work) {
  const uint32_t slot1 = work.slots != 0u ? static_cast<uint32_t>(work.slots) + sizeof(SceneModelSlot) : 0u;
  SceneModelSlot* slot = rex::GuestPtr<SceneModelSlot>(slot1);
  const uint32_t instance = slot1 != 0u ? static_cast<uint32_t>(slot->instance) : 0u;
  const uint32_t object =
      work.camera_player != 0u ? rex::GuestPtr<SceneCameraPlayer>(work.camera_player)->camera.address() : 0u;
  CallBattleScene<kCallScenePlayersInit>(instance, 0u);
  CallBattleScene<kCallScenePlayerSetObjectWord>(0, 1);
  CallBattleScene<kCallScenePlayerStartTask>(0, 1, SlotNodePosition(slot1, 0), object);
  CallBattleScene<kCallScenePlayerApply>(0, object, SlotNodePosition(slot1, kSlotVectorA),
                                         SlotNodePosition(slot1, kSlotVectorB));
}

}  // namespace

void BattleSceneBegin() {
  FlowSignal();
  SceneQueuePop();
  CallSceneModule<kModuleTransitionStartUncover>(kTransitionKeepType, 0u, 0u);
  BattleSceneWork& work = *gBattleSceneWork;
  work.retry_count = 0;
  work.phase = -1;
  work.last_file_request = 0u;
  work.ready = 0;
  QVR1_STEP(SceneSlotsBind);
  QVR1_STEP(BattleSceneStageBind);
  QVR1_STEP(BattleSceneCameraBind);
  QVR1_STEP(SceneObjectSetBind);
  CallBattleScene<kCallBattleSceneBindData>();
  CallBattleScene<kCallHudLoadResources>(0u);
  CallBattleScene<kCallBattleSceneStep>();
  if (work.variant == 0) {
    QVR1_STEP(SceneSteerSetup);
  } else {
    QVR1_STEP(SpinGaugeBind);
  }
  LightTheScene(work);
  BattleSceneCreateTask(rex::GuestAddressOfFunction<&BattleSceneWaitReadyTask>(), kBattleSceneLoaderPriority,
                        kBattleSceneWaitReadyName);
}

void BattleSceneStart() {
  BattleSceneWork& work = *gBattleSceneWork;
  StartDefaults(work);
  QVR1_STEP(SceneSlotsStart);
  QVR1_STEP(BattleSceneStageStart);
  QVR1_STEP(BattleSceneCameraStart);
  QVR1_STEP(SceneObjectSetStart);
  StartScenePlayers(work);
  CallBattleScene<kCallHudStart>();
  if (work.variant == 0) {
    QVR1_STEP(SceneSteerStart);
  } else {
    QVR1_STEP(SpinGaugeStart);
  }
  BattleScenePhase0Enter();
  BattleSceneCreateTask(rex::GuestAddressOfFunction<&BattleScenePhaseTask>(), kBattleScenePhasePriority,
                        kBattleScenePhaseName);
  BattleSceneCreateTask(rex::GuestAddressOfFunction<&BattleSceneViewTask>(), kBattleSceneViewPriority,
                        kBattleSceneViewName);
  BattleSceneCreateTask(rex::GuestAddressOfFunction<&BattleSceneModelFlushTask>(), kBattleSceneModelFlushPriority,
                        kBattleSceneModelFlushName);
  SoundCalls().StreamPause(kMusicChannel, 1);
  SoundCalls().StreamPlay(kMusicChannel, static_cast<uint32_t>(kMusicStream), 0);
  SoundCalls().StreamSetVolume(kMusicChannel, static_cast<float>(gGameState->settings.volumes[0]));
  SoundCalls().StreamPause(kMusicChannel, 0);
  work.cue.bank = kCueBank;
  work.cue.tag = kFirstCueTag;
  work.cue.bank_size = 0;
  work.cue.sound = -1;
}

void BattleSceneRetry() {
  BattleSceneWork& work = *gBattleSceneWork;
  if (work.retry_count < kMaxRetries) work.retry_count = work.retry_count + 1;
  BattleSceneStop();
  BattleSceneStart();
}

void BattleSceneKillAnimTasks() { TaskKillGroup(kBattleSceneGroupBits, kBattleSceneClassUpdate, kKillAllClassBits); }

void BattleSceneStop() {
  QVR1_STEP(BattleSceneKillTasks);
  QVR1_STEP(BattleSceneStageStop);
  QVR1_STEP(BattleSceneKillTasks);
  QVR1_STEP(SceneObjectSetKillTasks);
  CallBattleScene<kCallHudKillTasks>();
  CallBattleScene<kCallScenePlayersReset>();
  BattleSceneKillAnimTasks();
  TaskKillGroup(kBattleSceneGroupBits, kBattleSceneClassAll, kKillAllClassBits);
  SoundCalls().StreamStop(kMusicChannel);
}

REX_FUNC(BattleSceneBegin);
REX_FUNC(BattleSceneStart);
REX_FUNC(BattleSceneRetry);
REX_FUNC(BattleSceneKillAnimTasks);
REX_FUNC(BattleSceneStop);
