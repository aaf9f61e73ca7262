/*
 * Manages what the camera player holds from load to release. Load clears the player and requests a
 * curve file through its handle word, Bind turns that handle into checked curve data, and Release
 * gives both up. The frame code relies on the pointers Bind fills, so Bind must come before the
 * camera starts.
 */
#include "game/scene/battle_scene/camera/scene_camera.h"

#include "game/core/data/run_once.h"
#include "game/model/data/camera_curve_check.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/camera_constants.h"
#include "game/scene/battle_scene/sub_module_files.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(SceneCameraPlayer, gSceneCameraPlayer);
REX_GLOBAL(SceneCameraBlock, gSceneCamera);
REX_GLOBAL(Matrix44, gSceneViewMatrix);
REX_GLOBAL(ViewParams, gSceneViewDesc);

void BattleSceneCameraReset() {
  gSceneCameraPlayer->curve_data = 0u;
  gSceneCameraPlayer->handle = 0u;
}

// The clear also wipes the handle, so a curve file from an earlier load must be released first.
void BattleSceneCameraLoad(int32_t variant) {
  *gSceneCameraPlayer = SceneCameraPlayer{};
  *gSceneCamera = SceneCameraBlock{};
  *gSceneViewMatrix = Matrix44{};
  gBattleSceneWork->camera_player = gSceneCameraPlayer.address();
  // Only 0 and 1 index the table; the -1 of an unloaded module is refused too.
  if (variant < 0 || variant >= static_cast<int32_t>(std::size(kSceneCameraFileIds))) {
    rex::log::Get("scene").error("the battle scene's camera has no curve file for variant {}", variant);
    return;
  }
  const int32_t id = kSceneCameraFileIds[variant];
  if (id != kSceneNoFile) SceneFileRequest(id, gSceneCameraPlayer->handle);
}

void SceneViewDescFill(uint32_t desc) {
  ViewParams& v = *rex::GuestPtr<ViewParams>(desc);
  v = {};
  // The view extents go into inputs, while extent_x and extent_y take the focal length: 640 / 640
  // is 1.0 and 360 / 640 is 0.5625.
  v.inputs[0] = kSceneViewExtentX;
  v.inputs[1] = kSceneViewExtentY;
  v.extent_x = kSceneViewFocal;
  v.extent_y = kSceneViewFocal;
  v.inputs_b[0] = kSceneViewCentre;
  v.inputs_b[1] = kSceneViewCentre;
  v.near_distance = kSceneViewNear;
  v.far_distance = kSceneViewFar;
  v.far_depth = kSceneViewDepthAtFar;
  v.near_depth = kSceneViewDepthAtNear;
  v.projection_scale = kSceneViewZoom;
}

void BattleSceneCameraBind() {
  SceneCameraPlayer& player = *gSceneCameraPlayer;
  SceneViewDescFill(gSceneViewDesc.address());
  // The pointers are set before the file is looked at, so direct mode works without a curve file.
  player.view_desc = gSceneViewDesc.address();
  player.camera = gSceneCamera.address();
  player.view_matrix = gSceneViewMatrix.address();
  const uint32_t data = SceneFileTake(player.handle);
  if (data == 0) return;
  RunOnce(data);
  if (!CameraCurveFileAccepted(data, "BattleSceneCameraBind")) {
    SceneFileRelease(player.handle);
    return;
  }
  // Set only after the check passes; until then it keeps the 0 from load, which makes the frame
  // code refuse every clip.
  player.curve_data = data;
}

void BattleSceneCameraRelease() {
  SceneCameraPlayer& player = *gSceneCameraPlayer;
  if (player.handle != 0u) {
    SceneFileRelease(player.handle);
    player.curve_data = 0u;
  }
  // With this word at 0 BattleSceneViewTask returns early, before it would use the pointers
  // cleared below.
  gBattleSceneWork->camera_player = 0u;
  player.view_desc = 0u;
  player.camera = 0u;
  player.view_matrix = 0u;
}

REX_FUNC(BattleSceneCameraReset);
REX_FUNC(BattleSceneCameraLoad);
REX_FUNC(BattleSceneCameraBind);
REX_FUNC(BattleSceneCameraRelease);
