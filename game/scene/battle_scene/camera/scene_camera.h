// The battle-scene module's camera player: one camera pointed from an eye at
// a target that game code writes (direct mode, curve index negative), or
// playing one clip of the variant's camera curve file shifted by an offset
// (curve mode). Its task rebuilds the scene view matrix every frame and
// advances the curve time by the module's time step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/camera/camera_record.h"
#include "game/core/math/math_types.h"
#include "game/render/view/view_params.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

struct SceneCameraPlayer {
  rex::gptr<ViewParams> view_desc;  // +0 gSceneViewDesc, the light-and-view description
  rex::gptr<CameraRecord> camera;   // +4 gSceneCamera
  rex::gptr<Matrix44> view_matrix;  // +8 gSceneViewMatrix
  rex::be<float> unused_12;         // +12
  Vec4 offset;                      // +16 curve mode: added to eye and target; direct mode: the eye
  Vec4 target;                      // +32 direct mode: the target
  rex::be<int32_t> curve;           // +48 clip played; negative: direct mode
  rex::be<float> time;              // +52 frames
  rex::be<int16_t> finished;        // +56 1 once the clip reached its end
  uint8_t unused_58[2];
  rex::be<uint32_t> curve_data;  // +60 the curve file, 0 none
  rex::be<uint32_t> handle;      // +64 its LoadRequest, after bind its LoadedData
  uint8_t unused_68[12];
};
REX_CHECK_OFFSET(SceneCameraPlayer, unused_12, 12);
REX_CHECK_OFFSET(SceneCameraPlayer, offset, 16);
REX_CHECK_OFFSET(SceneCameraPlayer, target, 32);
REX_CHECK_OFFSET(SceneCameraPlayer, curve, 48);
REX_CHECK_OFFSET(SceneCameraPlayer, time, 52);
REX_CHECK_OFFSET(SceneCameraPlayer, finished, 56);
REX_CHECK_OFFSET(SceneCameraPlayer, curve_data, 60);
REX_CHECK_OFFSET(SceneCameraPlayer, handle, 64);
REX_CHECK_SIZE(SceneCameraPlayer, 80);

// The camera in a 64-byte block.
struct SceneCameraBlock {
  CameraRecord camera;
  uint8_t unused_60[4];
};
REX_CHECK_SIZE(SceneCameraBlock, 64);

REX_DECLARE_GLOBAL(SceneCameraPlayer, gSceneCameraPlayer);
REX_DECLARE_GLOBAL(SceneCameraBlock, gSceneCamera);
REX_DECLARE_GLOBAL(Matrix44, gSceneViewMatrix);
REX_DECLARE_GLOBAL(ViewParams, gSceneViewDesc);

// The guest address of a field of gSceneCameraPlayer.
inline uint32_t SceneCameraField(size_t offset) { return gSceneCameraPlayer.address() + static_cast<uint32_t>(offset); }

// Forgets the curve file without releasing it.
void BattleSceneCameraReset();
// Clears the player, the camera and the view matrix, hooks the player into the
// work record and requests the variant's curve file when it has one.
void BattleSceneCameraLoad(int32_t variant);
// Writes the battle scene's lens into a projection description (the fields
// the projection set-up derives left zero).
void SceneViewDescFill(uint32_t desc);
// Fills the player's pointers (gSceneViewDesc holding the lens) and takes over the curve file; a file that
// fails its check is released and the player has no curve.
void BattleSceneCameraBind();
// Direct mode at the origin looking along z, the view built once, the task created.
void BattleSceneCameraStart();
// Rebuilds gSceneViewMatrix from the player; the caller's current matrix is kept.
void BattleSceneCameraApply();
// Advances the curve time by the time step unless the module is paused; at
// the clip's end the time stays on its last frame and finished is set.
void BattleSceneCameraAdvance();
void BattleSceneCameraTask(uint32_t task);
// Releases the curve file and unhooks the player.
void BattleSceneCameraRelease();
