// The camera player's frame work: start, the view rebuilt from the player and
// the curve time.
#include <cstdint>
#include <utility>

#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/motion/motion_clip.h"
#include "game/scene/battle_scene/camera/camera_constants.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/module_clock.h"
#include "game/scene/battle_scene/sub_module_task.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// The clip the player's curve index names; null (logged once per file and
// index) when the player has no curve file or the file has no such clip.
const MotionClip* PlayedClip(const SceneCameraPlayer& player) {
  // Holds just the latest refused pair, so a clip refused frame after frame gives one log line.
  // The starting index -1 matches no request, since callers ask only for curves of 0 or more.
  static std::pair<uint32_t, int32_t> last_refused{0, -1};
  const uint32_t data = player.curve_data;
  const int32_t index = player.curve;
  // A missing file counts as 0 clips, so any index from 0 up is refused without touching the file.
  const int32_t count = data != 0 ? static_cast<int32_t>(rex::GuestPtr<CameraCurveFile>(data)->clip_count) : 0;
  // Only the upper bound is tested here; callers must sort out negative indexes, which mean direct
  // mode.
  if (index < count) return &rex::GuestPtr<MotionClip>(rex::GuestPtr<CameraCurveFile>(data)->clips)[index];
  if (last_refused != std::pair{data, index}) {
    last_refused = {data, index};
    rex::log::Get("scene").error("the battle scene's camera plays curve {} of a file with {} curves; it stands still",
                                 index, count);
  }
  return nullptr;
}

void MarkStale(CameraRecord& camera) { camera.flags = camera.flags | kCameraOrientationStale; }

}  // namespace

void BattleSceneCameraStart() {
  SceneCameraPlayer& player = *gSceneCameraPlayer;
  player.time = 0.0f;
  player.curve = -1;
  player.finished = 0;
  player.offset = {0.0f, 0.0f, 0.0f, 1.0f};
  player.target = {0.0f, 0.0f, kSceneCameraTargetDepth, 1.0f};
  // The camera and view matrix pointers come from BattleSceneCameraBind, which must have run.
  CameraInit(player.camera.address());
  MatrixIdentity(player.view_matrix.address());
  // Gives the view matrix a real view before the task's first call.
  BattleSceneCameraApply();
  BattleSceneSubTaskCreate(rex::GuestAddressOfFunction<&BattleSceneCameraTask>(), kSceneCameraPriority,
                           kBattleSceneClassUpdate, kSceneCameraTaskName);
}

void BattleSceneCameraApply() {
  SceneCameraPlayer& player = *gSceneCameraPlayer;
  const uint32_t camera = player.camera.address();
  // Pairs with MatrixRestoreSaved at the end, so no early return may be added between them.
  MatrixSaveCurrent(0);
  MatrixIdentity(0);
  if (player.curve < 0) {
    CameraRecord& record = *player.camera;
    record.eye = player.offset;
    // The orientation depends on both eye and target, so a write to either marks it stale; the
    // other flags are kept.
    MarkStale(record);
    record.target = player.target;
    MarkStale(record);
  } else if (PlayedClip(player) != nullptr) {
    CameraTrackEvaluate(camera, player.curve_data, static_cast<uint32_t>(static_cast<int32_t>(player.curve)),
                        player.time);
    // The offset is added after the clip has placed the camera, so it shifts the whole path
    // without changing the curve data.
    CameraMove(camera, gSceneCameraPlayer.address() + offsetof(SceneCameraPlayer, offset));
  }
  // A refused clip also gets here, and the view is then rebuilt from the camera as it last stood.
  CameraApplyView(camera);
  // The result must be copied out before the restore replaces the current matrix.
  MatrixGetCurrent(player.view_matrix.address());
  MatrixRestoreSaved();
}

void BattleSceneCameraAdvance() {
  SceneCameraPlayer& player = *gSceneCameraPlayer;
  if (player.curve < 0) return;
  const MotionClip* clip = PlayedClip(player);
  if (clip == nullptr || BattleScenePaused()) return;
  const float step = BattleSceneTimeStep();
  const float time = player.time + step;
  player.time = time;
  // Frames run from 0 to frame_count - 1. With 10 frames and a step of 1.0, time 9 would become
  // 10, so it goes back to 9 and finished is set. Later calls repeat this, which holds the last
  // frame.
  if (time >= static_cast<float>(static_cast<int32_t>(clip->frame_count))) {
    player.time = time - step;
    player.finished = 1;
  }
}

void BattleSceneCameraTask(uint32_t) {
  // Applying first shows a new clip at its starting time before the clock moves on.
  BattleSceneCameraApply();
  BattleSceneCameraAdvance();
}

REX_FUNC(BattleSceneCameraStart);
REX_FUNC(BattleSceneCameraApply);
REX_FUNC(BattleSceneCameraAdvance);
REX_FUNC(BattleSceneCameraTask);
