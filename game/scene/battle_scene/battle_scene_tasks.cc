/*
 * Brings the battle scene up in steps spread over frames, then feeds its view and model drawing.
 * The file wait begins the module, and the sound-bank task walks the file entries and sets ready
 * in the work record. The ready wait polls that flag and turns itself into the start delay, which
 * starts the module. A task that must remember something between calls keeps it in the work words
 * of its own TaskRecord, and the start-up tasks kill themselves when done.
 */
#include "game/scene/battle_scene/battle_scene_tasks.h"

#include <cstddef>

#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/draw/part_queue.h"
#include "game/model/light/scene_lights.h"
#include "game/render/resources/loader_records.h"
#include "game/render/view/view_setup.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/battle_scene/battle_scene_files.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// The sound-bank task's words: its state and the entry it is at.
enum SoundBankState : int32_t { kBankStart, kBankLoad, kBankSettle, kBankDone };

TaskRecord& Task(uint32_t task) { return *rex::GuestPtr<TaskRecord>(task); }

}  // namespace

uint32_t BattleSceneCreateTask(uint32_t update, uint32_t priority, std::string_view name) {
  return BattleSceneSubTaskCreate(update, priority, kBattleSceneClassBits, name);
}

void BattleSceneWaitFilesTask(uint32_t task) {
  // The word is read again on each call, so a file requested during the wait extends it. Only the
  // last request is watched.
  const uint32_t request = gBattleSceneWork->last_file_request;
  // Without a file requested there is nothing to wait for, and a load that failed is over.
  if (FileWordLoading(request)) return;
  // A failure is only logged: control falls through to BattleSceneBegin, so a lost file cannot
  // hold the scene up for good.
  if (FileWordFailed(request)) {
    rex::log::Get("scene").error("battle scene: file {} failed to load; the scene begins without it",
                                 static_cast<int32_t>(rex::GuestPtr<LoadRequest>(request)->file_id));
  }
  BattleSceneBegin();
  TaskKill(task);
}

void BattleSceneWaitReadyTask(uint32_t task) {
  if (gBattleSceneWork->ready == 0) return;
  TaskRecord& record = Task(task);
  // The same record carries on under a new update function, which reads work[0] as its frame
  // count, so the count must be in place before that function runs.
  record.work[0] = static_cast<uint32_t>(kBattleSceneStartDelay);
  record.update = rex::GuestAddressOfFunction<&BattleSceneStartDelayTask>();
}

void BattleSceneStartDelayTask(uint32_t task) {
  TaskRecord& record = Task(task);
  // A count of 30 becomes 29 on the first call and 0 on the thirtieth, which starts the module.
  // The signed test also starts it at once for a count of 0 or less.
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(record.work[0])) - 1;
  record.work[0] = static_cast<uint32_t>(left);
  if (left > 0) return;
  BattleSceneStart();
  TaskKill(task);
}

void BattleSceneSoundBankTask(uint32_t task) {
  // While a sound load is in progress the task's state and entry stay untouched, so bank commands
  // go out one at a time.
  if (*gSoundLoadState != 0u) return;
  TaskRecord& record = Task(task);
  const auto state = static_cast<int32_t>(static_cast<uint32_t>(record.work[0]));
  const auto entry = static_cast<int32_t>(static_cast<uint32_t>(record.work[1]));
  // Moves to the following entry in the same state. After entry 3 it wraps to 0 and enters
  // next_state, so each pass covers entries 0 to 3.
  const auto next_entry = [&record, entry](int32_t next_state) {
    if (entry == kBattleSceneFileEntries - 1) {
      record.work[1] = 0u;
      record.work[0] = static_cast<uint32_t>(next_state);
    } else {
      record.work[1] = static_cast<uint32_t>(entry + 1);
    }
  };
  switch (state) {
    case kBankStart:
      record.work[0] = kBankLoad;
      return;
    case kBankLoad:
      // The bank description sits at the start of its 60-byte entry, so entry 2 is passed as the
      // table address plus 120.
      SoundCalls().SoundCommandLoadBank(gBattleSceneFiles.address() + entry * sizeof(BattleSceneFileEntry));
      next_entry(kBankSettle);
      return;
    // A second pass that issues no command. With the sound side idle throughout, the calls are 1
    // start, 4 load, 4 settle and 1 final, so ready is set on the tenth.
    case kBankSettle:
      next_entry(kBankDone);
      return;
    default:
      // File data is let go only after every entry has been through both passes.
      BattleSceneReleaseFileData();
      gBattleSceneWork->ready = 1;
      TaskKill(task);
  }
}

void BattleSceneViewTask(uint32_t /*task*/) {
  BattleSceneWork& work = *gBattleSceneWork;
  if (work.camera_player == 0u) return;
  const SceneCameraPlayer& player = *rex::GuestPtr<SceneCameraPlayer>(work.camera_player);
  MatrixIdentity(0);
  CallBattleScene<kCallLightSetApply>(player.view_desc.address(), 0.0f, 0.0f);
  ViewSetMatrix(player.view_matrix.address());
  const uint32_t camera = player.camera.address();
  const uint32_t light = work.light_b;
  // The view is already set by now; without a camera or light B only the light's follow-up is
  // skipped.
  if (camera == 0u || light == 0u) return;
  const auto& c = *rex::GuestPtr<CameraRecord>(camera);
  auto& l = *rex::GuestPtr<SceneLight>(light);
  l.position = c.eye;
  // Target minus eye gives the viewing direction: eye (0, 0, 0) and target (0, 0, -100) normalise
  // to (0, 0, -1).
  VecSubTo(light + offsetof(SceneLight, direction), camera + offsetof(CameraRecord, target),
           camera + offsetof(CameraRecord, eye));
  VecNormalize(light + offsetof(SceneLight, direction));
}

void BattleSceneModelFlushTask(uint32_t /*task*/) { ModelQueueFlush(); }

REX_FUNC(BattleSceneWaitFilesTask);
REX_FUNC(BattleSceneWaitReadyTask);
REX_FUNC(BattleSceneStartDelayTask);
REX_FUNC(BattleSceneSoundBankTask);
REX_FUNC(BattleSceneViewTask);
REX_FUNC(BattleSceneModelFlushTask);
